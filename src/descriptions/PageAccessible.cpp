/*
 * Gives screen readers a text view of an OfflineBrowser's page with the document's frame marks
 * taken out. For every call, ReadText rebuilds the readable text from the current document,
 * together with the document position of each character. The text interface methods translate
 * offsets in that text to document positions, and back, for the caret, the selection, character
 * boxes and scrolling. InstallPageAccessible registers the factory that attaches this interface to
 * each OfflineBrowser widget.
 */
#include "descriptions/PageAccessible.h"

#include <QAccessibleWidget>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <vector>

#include "descriptions/OfflineBrowser.h"

namespace noctiva::descriptions {

namespace {

// The text document's own marks: the start and end of a frame (a table, a
// cell) and the rest of the block Unicode keeps for a program's inner use.
bool IsDocumentMark(QChar c) {
    // U+FDD0 to U+FDEF are Unicode noncharacters, the block the comment above refers to.
    return c.unicode() >= 0xFDD0 && c.unicode() <= 0xFDEF;
}

// The page's text as read, with the document position of each character.
struct ReadText {
    QString text;
    std::vector<int> positions;  // document position of text[i]

    // toRawText keeps the frame marks. Paragraph and line separators become "\n", and a no-break
    // space becomes a plain space. For example, raw "A", mark, "B" gives text "AB" with positions
    // {0, 2}.
    explicit ReadText(const QTextDocument& document) {
        // One character for each position of the document but the last
        // paragraph end.
        const QString raw = document.toRawText();
        text.reserve(raw.size());
        positions.reserve(static_cast<size_t>(raw.size()));
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const QChar c = raw.at(i);
            if (IsDocumentMark(c)) {
                continue;
            }
            const bool lineEnd = c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
            text.append(lineEnd ? QChar(u'\n') : c == QChar::Nbsp ? QChar(u' ') : c);
            positions.push_back(static_cast<int>(i));
        }
    }
    int size() const { return static_cast<int>(text.size()); }
    // The document position of a read offset (the end maps to the end).
    int position(int offset, const QTextDocument& document) const {
        if (offset < 0) {
            return 0;
        }
        if (offset >= size()) {
            // An offset at or past the end maps to characterCount() - 1, the position after the
            // last character; the clamp keeps it at 0 for an empty document.
            return std::max(0, document.characterCount() - 1);
        }
        return positions[static_cast<size_t>(offset)];
    }
    // The read offset of a document position: a mark counts as the
    // character after it.
    int offset(int position) const {
        // positions is ascending, so lower_bound finds the first character at or after the
        // position. With positions {0, 2}, position 1 (a mark) gives offset 1, the "B"; a position
        // past them all gives size().
        return static_cast<int>(std::lower_bound(positions.begin(), positions.end(), position) -
                                positions.begin());
    }
};

// The role is EditableText so that readers use the text interface; state() still reports whether
// the view is read-only.
class PageAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit PageAccessible(OfflineBrowser* view)
        : QAccessibleWidget(view, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = view()->isReadOnly();
        // editable is the inverse of readOnly, so the state follows the view's own setting.
        s.editable = !s.readOnly;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return read().text;
        }
        return QAccessibleWidget::text(t);
    }

    // The text interface.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        const QTextCursor c = view()->textCursor();
        // The text cursor holds one selection, so only index 0 exists.
        if (selectionIndex != 0 || !c.hasSelection()) {
            return;
        }
        const ReadText r = read();
        *startOffset = r.offset(c.selectionStart());
        *endOffset = r.offset(c.selectionEnd());
    }
    int selectionCount() const override { return view()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        // Adding a selection replaces the single one there is.
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex != 0) {
            return;
        }
        QTextCursor c = view()->textCursor();
        c.clearSelection();
        view()->setTextCursor(c);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex != 0) {
            return;
        }
        const ReadText r = read();
        QTextCursor c = view()->textCursor();
        c.setPosition(r.position(startOffset, *document()));
        // The start sets the anchor and the end moves the cursor, so an end before the start gives
        // a backward selection.
        c.setPosition(r.position(endOffset, *document()), QTextCursor::KeepAnchor);
        view()->setTextCursor(c);
    }
    int cursorPosition() const override { return read().offset(view()->textCursor().position()); }
    void setCursorPosition(int position) override {
        QTextCursor c = view()->textCursor();
        c.setPosition(read().position(position, *document()));
        view()->setTextCursor(c);
    }
    QString text(int startOffset, int endOffset) const override {
        if (endOffset < startOffset) {
            return {};
        }
        // QString::mid clamps an offset past the end, so a range beyond the text returns only what
        // exists.
        return read().text.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return read().size(); }
    QRect characterRect(int offset) const override {
        const ReadText r = read();
        if (offset < 0 || offset >= r.size()) {
            return {};
        }
        QTextCursor c(document());
        c.setPosition(r.position(offset, *document()));
        QRect box = view()->cursorRect(c);
        // cursorRect is a thin caret line, so its width is replaced by the character's advance;
        // the box is then mapped to screen coordinates, as readers expect.
        box.setWidth(view()->fontMetrics().horizontalAdvance(r.text.at(offset)));
        return {view()->viewport()->mapToGlobal(box.topLeft()), box.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = view()->viewport()->mapFromGlobal(point);
        if (!view()->viewport()->rect().contains(local)) {
            // A point outside the viewport has no character, which the interface reports as -1.
            return -1;
        }
        return read().offset(view()->cursorForPosition(local).position());
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        const ReadText r = read();
        QTextCursor c(document());
        c.setPosition(r.position(endIndex, *document()));
        const QRect end = view()->cursorRect(c);
        c.setPosition(r.position(startIndex, *document()));
        const QRect start = view()->cursorRect(c);
        QScrollBar* bar = view()->verticalScrollBar();
        // cursorRect is in viewport coordinates, so it scrolls only when the start is above the
        // view or the end below it. Adding start.top() then brings the start line to the top.
        if (start.top() < 0 || end.bottom() > view()->viewport()->height()) {
            bar->setValue(bar->value() + start.top());
        }
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // One run without attributes of its own over the whole text.
        (void)offset;
        *startOffset = 0;
        *endOffset = characterCount();
        // No attribute runs are reported: the single run spans the whole text.
        return {};
    }

  private:
    // The cast holds because the factory creates this interface only for OfflineBrowser widgets.
    OfflineBrowser* view() const { return static_cast<OfflineBrowser*>(widget()); }
    QTextDocument* document() const { return view()->document(); }
    // Rebuilt on every call, so offsets always follow the document as it is now; each call costs
    // time in proportion to the document's length.
    ReadText read() const { return ReadText(*document()); }
};

QAccessibleInterface* PageFactory(const QString& className, QObject* object) {
    // The class name is the fully qualified name from the meta-object. isWidgetType guards the
    // static_cast; any other object gets nullptr, so Qt falls back to other factories.
    if (className == QLatin1String("noctiva::descriptions::OfflineBrowser") &&
        object->isWidgetType()) {
        return new PageAccessible(static_cast<OfflineBrowser*>(object));
    }
    return nullptr;
}

}  // namespace

void InstallPageAccessible() {
    QAccessible::installFactory(PageFactory);
}

}  // namespace noctiva::descriptions
