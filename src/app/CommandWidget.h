#pragma once
// A command of the window: a label that is its own hit area (an icon, a
// caption, or both on parts that let the mouse through) and says when it is
// pressed and when the pointer is over it.
//
// A press with any mouse button is a click; a greyed command takes the press
// and does nothing. While something listens to `hovered`, the command keeps
// the pointer's moves to itself, so that the surface below does not hide the
// hover frame again.

#include <QLabel>
#include <QRect>
#include <QString>

namespace noctiva::app {

class CommandWidget : public QLabel {
    Q_OBJECT
  public:
    explicit CommandWidget(QWidget* parent = nullptr);

  signals:
    void clicked();
    void hovered(QWidget* command);

  protected:
    bool event(QEvent* event) override;
};

// A command with an icon of 16 by 16 pixels and a caption in the interface
// font of `pointSize`, placed at `area`.
CommandWidget* CommandLabel(QWidget* parent, const QString& picture, const QString& caption,
                            QRect area, double pointSize);

// A command that is a picture alone (the arrows), with its tooltip.
CommandWidget* PictureCommand(QWidget* parent, const QString& picture, QSize size,
                              const QString& tip);

}  // namespace noctiva::app
