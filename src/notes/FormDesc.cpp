#include "notes/FormDesc.h"

#include "core/DateText.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>

#include "platform/CommandWidget.h"
#include "platform/Fonts.h"
#include "platform/FramePlacement.h"

namespace noctiva::notes {

namespace {

constexpr int kClientWidth = 309;
// What a framing window manager puts beside the title: the window's icon,
// up to three buttons and the margins.
constexpr int kTitleBarRoom = 120;
constexpr int kClientHeight = 158;
constexpr double kFontPoints = 8.25;
// The hover frame out of sight.
constexpr QPoint kHiddenFrame{-289, -45};

// A filled rectangle with a border, drawn behind other controls.
class FilledShape : public QWidget {
  public:
    FilledShape(QWidget* parent, QColor fill, QColor border)
        : QWidget(parent), fill_(fill), border_(border) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), fill_);
        if (border_.isValid()) {
            p.setPen(border_);
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }

  private:
    QColor fill_;
    QColor border_;
};

enum class Icon { Clear, Ok, Cancel };

void drawIcon(QPainter& p, Icon icon, const QRectF& r) {
    p.setRenderHint(QPainter::Antialiasing);
    switch (icon) {
        case Icon::Ok: {
            QPainterPath tick;
            tick.moveTo(r.left() + 2.5, r.top() + 8.5);
            tick.lineTo(r.left() + 6.5, r.top() + 12.5);
            tick.lineTo(r.left() + 13.5, r.top() + 3.5);
            p.setPen(
                QPen(QColor(0x2E, 0x8B, 0x3A), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(tick);
            break;
        }
        case Icon::Cancel: {
            p.setPen(QPen(QColor(0xC0, 0x39, 0x2B), 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(r.left() + 4, r.top() + 4), QPointF(r.left() + 12, r.top() + 12));
            p.drawLine(QPointF(r.left() + 12, r.top() + 4), QPointF(r.left() + 4, r.top() + 12));
            break;
        }
        case Icon::Clear: {
            // A sheet of paper with an eraser across its corner.
            p.setPen(QPen(QColor(0x55, 0x66, 0x77), 1));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(r.left() + 2.5, r.top() + 1.5, 9, 12));
            p.setPen(QPen(QColor(0x99, 0xA4, 0xAF), 1));
            for (int i = 0; i < 3; ++i) {
                const double y = r.top() + 4.5 + 2.5 * i;
                p.drawLine(QPointF(r.left() + 4.5, y), QPointF(r.left() + 9.5, y));
            }
            p.save();
            p.translate(r.left() + 11, r.top() + 11);
            p.rotate(-45);
            p.setPen(QPen(QColor(0x8E, 0x3B, 0x46), 1));
            p.setBrush(QColor(0xE8, 0x7A, 0x8A));
            p.drawRoundedRect(QRectF(-5, -2.5, 10, 5), 1, 1);
            p.restore();
            break;
        }
    }
}

// The editor's commands: the icon at 1, 1 and the caption from 19 pixels on,
// acting on release as buttons do.
constexpr int kCaptionLeft = 19;

platform::CommandWidget* EditorCommand(QWidget* parent, Icon icon, const QString& caption,
                                       const char* name) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        drawIcon(p, icon, QRectF(0, 0, 16, 16));
    }
    auto* command = new platform::CommandWidget(parent, platform::CommandWidget::Trigger::Release);
    command->setObjectName(QLatin1String(name));
    command->setContent(picture, caption, parent->font(), QMargins(1, 0, 0, 0),
                        kCaptionLeft - 1 - 16);
    return command;
}

// Takes the designed click area, widened to the left when the caption needs
// more room in the editor's font.
void PlaceCommand(platform::CommandWidget* command, const QRect& designed) {
    const QLabel* caption = command->captionLabel();
    const int needed =
        kCaptionLeft + QFontMetrics(caption->font()).horizontalAdvance(caption->text()) + 2;
    const int width = std::max(designed.width(), needed);
    command->setGeometry(designed.x() + designed.width() - width, designed.y(), width,
                         designed.height());
}

// The text box shows line breaks as "\n"; the store keeps CR LF.
QString shownText(const QString& stored) {
    QString text = stored;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString longDate(QDate date) {
    return QLocale(QLocale::Russian).toString(date, QStringLiteral("d MMMM yyyy"));
}

}  // namespace

QPoint EditorPosition(const QRect& mainFrame, const QSize& editorFrame) {
    return {mainFrame.left() + mainFrame.width() - editorFrame.width(),
            mainFrame.top() + mainFrame.height() - editorFrame.height()};
}

QString EditorCaption(QDate date) {
    return longDate(date) + QStringLiteral(" - заметки дня");
}

int EditorWidth(const QString& caption, const QFont& titleFont) {
    // Title bars mostly draw their text in bold.
    QFont bold = titleFont;
    bold.setBold(true);
    return std::max(kClientWidth, QFontMetrics(bold).horizontalAdvance(caption) + kTitleBarRoom);
}

FormDesc::FormDesc(QWidget* mainWindow, NoteStore& store, DateSerial selected,
                   const EditorColours& colours)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      store_(store),
      date_(selected) {
    setObjectName(QStringLiteral("FormDesc"));
    setModal(true);
    setFont(platform::UiFont(kFontPoints));
    const QString caption = EditorCaption(LocalDate(selected));
    // Wide enough for the whole title in a frame's title bar; what is right
    // of the text box keeps its distance from the right edge.
    // The desktop theme's title bar font, else the application's.
    width_ = EditorWidth(caption, QApplication::font("QMdiSubWindowTitleBar"));
    const int wider = width_ - kClientWidth;
    setFixedSize(width_, kClientHeight);
    setWindowTitle(caption);

    panel_ = new FilledShape(this, colours.panelFill, colours.panelBorder);
    panel_->setObjectName(QStringLiteral("Shape1"));
    panel_->setGeometry(6, 5, 297 + wider, 120);

    commandFrame_ = new FilledShape(this, colours.highlight, QColor());
    commandFrame_->setObjectName(QStringLiteral("Shape4"));
    commandFrame_->setGeometry(QRect(kHiddenFrame, QSize(70, 24)));

    auto* notesCaption = new QLabel(QStringLiteral("Заметки:"), this);
    notesCaption->setObjectName(QStringLiteral("Label2"));
    notesCaption->setFont(platform::UiFont(kFontPoints, true));
    notesCaption->setGeometry(15, 9, 72, 19);

    noteText_ = new QPlainTextEdit(this);
    noteText_->setObjectName(QStringLiteral("Text2"));
    noteText_->setGeometry(14, 27, 281 + wider, 67);
    noteText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    noteText_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab and Shift+Tab go on to the commands, as in any other window: a
    // keyboard user must reach " Ok" without typing tabs into the note.
    noteText_->setTabChangesFocus(true);
    noteText_->setAccessibleName(QStringLiteral("Текст заметки"));
    noteText_->installEventFilter(this);

    auto* clear = EditorCommand(this, Icon::Clear, QStringLiteral("Очистить"), "Label4");
    PlaceCommand(clear, QRect(224 + wider, 100, 70, 18));
    auto* okArea = EditorCommand(this, Icon::Ok, QStringLiteral(" Ok"), "Label18");
    PlaceCommand(okArea, QRect(182 + wider, 133, 38, 18));
    auto* cancelArea = EditorCommand(this, Icon::Cancel, QStringLiteral(" Отмена"), "Label1");
    PlaceCommand(cancelArea, QRect(237 + wider, 133, 62, 18));
    QObject::connect(clear, &platform::CommandWidget::clicked, this, &FormDesc::clearText);
    QObject::connect(okArea, &platform::CommandWidget::clicked, this, &FormDesc::ok);
    QObject::connect(cancelArea, &platform::CommandWidget::clicked, this, &FormDesc::cancel);
    for (platform::CommandWidget* command : {clear, okArea, cancelArea}) {
        QObject::connect(command, &platform::CommandWidget::hovered, this, &FormDesc::highlight);
    }
    // The pointer over the editor's background takes the hover frame away.
    setMouseTracking(true);

    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("ErrorLabel"));
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: #B00020;"));
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    error_->hide();

    loaded_ = store_.ReadNote(date_);
    noteText_->setPlainText(shownText(loaded_));
    loadedShown_ = noteText_->document()->toRawText();
    noteText_->moveCursor(QTextCursor::End);
    noteText_->setFocus();

    // By its outer rectangle, frame included, once the window manager has
    // framed it; until then as if its frame were the main window's.
    if (mainWindow != nullptr) {
        placement_ = new platform::OuterPlacement(this, mainWindow, [mainWindow](QSize outer) {
            return EditorPosition(mainWindow->frameGeometry(), outer);
        });
    }
    place();
}

QString FormDesc::noteText() const {
    const QString raw = noteText_->document()->toRawText();
    if (raw == loadedShown_) {
        return loaded_;  // unchanged: the stored value exactly, whatever its line ends
    }
    QString text = raw;
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));  // Shift+Enter
    return text;
}

QString FormDesc::errorText() const {
    return error_->isVisible() ? error_->text() : QString();
}

void FormDesc::ok() {
    const QString value = noteText();
    if (!store_.WriteNote(date_, value)) {
        showError((value.isEmpty() ? QStringLiteral("Заметка не удалена: ")
                                   : QStringLiteral("Заметка не сохранена: ")) +
                  store_.lastError());
        return;
    }
    accept();
}

void FormDesc::cancel() {
    reject();
}

void FormDesc::clearText() {
    noteText_->clear();
}

void FormDesc::showError(const QString& message) {
    error_->setText(message);
    const int width = width_ - 12;
    const int height = error_->heightForWidth(width);
    error_->setGeometry(6, kClientHeight, width, height);
    error_->show();
    setFixedSize(width_, kClientHeight + height + 6);
    place();
    noteText_->setFocus();
}

void FormDesc::highlight(QWidget* command) {
    if (command == nullptr) {
        commandFrame_->move(kHiddenFrame);
        return;
    }
    commandFrame_->setGeometry(command->geometry().adjusted(-3, -3, 3, 3));
}

void FormDesc::place() {
    if (placement_ != nullptr) {
        placement_->Place();
    }
}

void FormDesc::mouseMoveEvent(QMouseEvent* event) {
    highlight(nullptr);
    QDialog::mouseMoveEvent(event);
}

void FormDesc::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        cancel();
        return;
    }
    // Enter has no command meaning here (no default button).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool FormDesc::eventFilter(QObject* watched, QEvent* event) {
    if (watched == noteText_) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            cancel();
            return true;
        }
        if (event->type() == QEvent::Enter) {
            highlight(nullptr);
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString DeleteQuestion(DateSerial selected) {
    // The date and time as the window writes them, with seconds; a midnight
    // is the date alone.
    QString when = QString::fromStdString(core::FormatDateTime(selected));
    if (when.endsWith(u" 00:00:00")) {
        when.chop(9);
    }
    return QStringLiteral("Вы действительно хотите удалить заметку для ") + when +
           QStringLiteral(" ?");
}

DeleteOutcome DeleteNoteCommand(NoteStore& store, DateSerial selected,
                                const std::function<bool(const QString&)>& ask,
                                const std::function<void(const QString&)>& tell) {
    if (!ask(DeleteQuestion(selected))) {
        return DeleteOutcome::Declined;
    }
    if (!store.DeleteNote(selected)) {
        if (tell) {
            tell(QStringLiteral("Заметка не удалена: ") + store.lastError());
        }
        return DeleteOutcome::Failed;
    }
    return DeleteOutcome::Deleted;
}

}  // namespace noctiva::notes
