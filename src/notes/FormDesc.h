#pragma once
// The note editor of the selected date, and the delete command's question.

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

#include "notes/NoteStore.h"

class QLabel;
class QPlainTextEdit;
class QWidget;

namespace noctiva::platform {
class OuterPlacement;
}

namespace noctiva::notes {

// Colours of the current scheme, taken from the main window when the editor
// opens: its panel (fill and border) and its hover frame.
struct EditorColours {
    QColor panelFill;
    QColor panelBorder;
    QColor highlight;
};

// Where the editor goes: its outer bottom-right corner on the main window's.
QPoint EditorPosition(const QRect& mainFrame, const QSize& editorFrame);

// "9 декабря 2009 - заметки дня".
QString EditorCaption(QDate date);
// The editor's width in pixels: its designed 309, or more when `caption` in
// the title bar's font needs more beside the frame's icon and buttons.
int EditorWidth(const QString& caption, const QFont& titleFont);

// The modal note editor. Made afresh for each opening:
//
//     FormDesc editor(this, store, selected, colours);
//     if (editor.exec() == QDialog::Accepted) RebuildMonth();
//
// " Ok" stores the text (an empty text deletes the note) and accepts; when
// the store refuses, the editor stays open with the text and says why.
// " Отмена", Escape and the frame's close button reject without storing.
// Tab moves from the text to "Очистить", " Ok" and " Отмена"; Space or
// Enter acts on the focused command.
class FormDesc : public QDialog {
    Q_OBJECT
  public:
    FormDesc(QWidget* mainWindow, NoteStore& store, DateSerial selected,
             const EditorColours& colours);

    // The text as it will be stored (lines joined with CR LF).
    QString noteText() const;
    // The message shown after a refused write; "" when there is none.
    QString errorText() const;

  public slots:
    void ok();
    void cancel();
    void clearText();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void place();
    void showError(const QString& message);
    void highlight(QWidget* command);

    NoteStore& store_;
    DateSerial date_;
    int width_ = 0;        // fixed: wide enough for the title
    QString loaded_;       // the stored value when the editor opened
    QString loadedShown_;  // the same text as the text box shows it
    QWidget* panel_ = nullptr;
    QWidget* commandFrame_ = nullptr;
    QPlainTextEdit* noteText_ = nullptr;
    QLabel* error_ = nullptr;
    platform::OuterPlacement* placement_ = nullptr;  // a child: keeps the corner
};

// The delete command's question: "Вы действительно хотите удалить заметку для
// 09.12.2009 18:30 ?" (the date and time in the short Russian form).
QString DeleteQuestion(DateSerial selected);

enum class DeleteOutcome { Declined, Deleted, Failed };

// Asks `ask` the question and deletes the note on yes. On a refused delete,
// `tell` (when set) gets a Russian message. The caller rebuilds the calendar
// unless the outcome is Declined.
DeleteOutcome DeleteNoteCommand(NoteStore& store, DateSerial selected,
                                const std::function<bool(const QString& question)>& ask,
                                const std::function<void(const QString& message)>& tell = {});

}  // namespace noctiva::notes
