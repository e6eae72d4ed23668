#pragma once
// The HTML views of the description and about pages: QTextBrowser that loads
// nothing, neither from the network nor from files, and follows no link but
// an anchor within the page it shows.

#include <QTextBrowser>

namespace noctiva::descriptions {

class OfflineBrowser : public QTextBrowser {
    Q_OBJECT
  public:
    explicit OfflineBrowser(QWidget* parent = nullptr);

    // No image, style sheet or page is ever fetched.
    QVariant loadResource(int type, const QUrl& name) override;

  signals:
    // The view took the keyboard focus (the note balloon closes).
    void focused();

  protected:
    void focusInEvent(QFocusEvent* event) override;
};

}  // namespace noctiva::descriptions
