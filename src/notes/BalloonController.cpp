/*
 * Decides when the main window shows a note balloon for a date or a hover balloon for a marked
 * calendar cell. BalloonController reads notes, geometry and options through BalloonHost, and
 * drives a BalloonView. BalonView implements that view with a Balon window, which it makes on
 * first use and whose clicks, Escape and dialog blocking it forwards back as listener calls. The
 * controller keeps a small state: while a note balloon shows, hovering is ignored, and after a
 * category change notes are held back until the selection changes or a balloon is clicked.
 */
#include "notes/BalloonController.h"

#include <QLocale>
#include <QPointer>

#include <cmath>
#include <utility>

#include "notes/Balloon.h"
#include "notes/NoteStore.h"
#include "platform/Twips.h"

namespace noctiva::notes {

namespace {

// Offsets from the main window's client corner, in pixels with their
// fraction: the note balloon 400 and 500 twips, the hover balloon 2760 and
// 2090 twips from the hovered cell.
constexpr double kNoteDx = platform::TwipsToFractionalPixels(400);
constexpr double kNoteDy = platform::TwipsToFractionalPixels(500);
constexpr double kHoverDx = platform::TwipsToFractionalPixels(2760);
constexpr double kHoverDy = platform::TwipsToFractionalPixels(2090);

// Under the default rounding mode, halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives
// 4.
int roundPixel(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// The client corner is estimated from the frame: it is centred horizontally, with the whole height
// difference above it. For a frame at (100, 50) sized 820x640 with an 800x600 client, the result
// is 110 + dx and 90 + dy.
QPoint balloonPosition(const QRect& frame, const QRect& client, double dx, double dy) {
    const double left = frame.left() + (frame.width() - client.width()) / 2.0 + dx;
    const double top = frame.top() + (frame.height() - client.height()) + dy;
    return {roundPixel(left), roundPixel(top)};
}

QString longDate(QDate date) {
    return QLocale(QLocale::Russian).toString(date, QStringLiteral("d MMMM yyyy"));
}

class BalonView : public BalloonView {
  public:
    // Both pointers are QPointer, so a Balon deleted on close reads back as null.
    explicit BalonView(QWidget* owner) : owner_(owner) {}
    ~BalonView() override { Close(); }

    // Each call except IsVisible goes through window(), so placing after a Close makes a fresh
    // balloon.
    void Place(QPoint topLeft) override { window()->Place(topLeft); }
    void Compose(const QString& title, const QString& note) override {
        window()->Compose(title, note);
    }
    void Show() override { window()->ShowAboveOwner(); }
    void Close() override {
        if (balon_) {
            balon_->close();  // deletes it
            balon_ = nullptr;
        }
    }
    // Does not create a window when none exists.
    bool IsVisible() const override { return balon_ && balon_->isVisible(); }

  private:
    Balon* window() {
        if (!balon_) {
            balon_ = new Balon(owner_);
            // Each signal is forwarded to events(), and nothing happens when that returns null.
            QObject::connect(balon_, &Balon::clicked, [this] {
                if (auto* listener = events()) {
                    listener->BalloonClicked();
                }
            });
            QObject::connect(balon_, &Balon::escapePressed, [this] {
                if (auto* listener = events()) {
                    listener->BalloonEscape();
                }
            });
            QObject::connect(balon_, &Balon::blocked, [this] {
                if (auto* listener = events()) {
                    listener->DialogShown();
                }
            });
        }
        return balon_;
    }

    QPointer<QWidget> owner_;
    QPointer<Balon> balon_;
};

}  // namespace

std::unique_ptr<BalloonView> MakeBalonView(QWidget* owner) {
    return std::make_unique<BalonView>(owner);
}

QPoint NoteBalloonPosition(const QRect& mainFrame, const QRect& mainClient) {
    return balloonPosition(mainFrame, mainClient, kNoteDx, kNoteDy);
}

QPoint HoverBalloonPosition(const QRect& mainFrame, const QRect& mainClient, QPoint cellPos) {
    return balloonPosition(mainFrame, mainClient, cellPos.x() + kHoverDx, cellPos.y() + kHoverDy);
}

QString NoteBalloonTitle(QDate date) {
    return QStringLiteral("Заметки на ") + longDate(date);
}

QString HoverBalloonTitle(QDate date) {
    return longDate(date) + QStringLiteral(" - заметки");
}

// Gives the state as text; a hovered state includes its cell, as in "hovered 5".
QString BalloonStateText(BalloonState state) {
    switch (state.kind) {
        case BalloonState::Kind::Start:
            return QStringLiteral("start");
        case BalloonState::Kind::SelectionChanged:
            return QStringLiteral("selection changed");
        case BalloonState::Kind::NoteShowing:
            return QStringLiteral("note showing");
        case BalloonState::Kind::HeldBack:
            return QStringLiteral("held back");
        case BalloonState::Kind::Hovered:
            return QStringLiteral("hovered %1").arg(state.cell);
    }
    return QString();
}

BalloonController::BalloonController(BalloonHost& host, std::unique_ptr<BalloonView> view)
    : host_(host), view_(std::move(view)) {
    // Registers the controller as the view's listener, so clicks, Escape and dialogs reach it from
    // the first balloon on.
    view_->Listen(*this);
}

void BalloonController::ShowNote(DateSerial dt) {
    // A window out of sight stays there: its note is announced otherwise,
    // and waits for the window.
    if (!host_.NotesOptionOn() || state_.kind == BalloonState::Kind::HeldBack || host_.InTray()) {
        return;
    }
    // An empty note closes any open balloon instead of showing an empty one.
    const QString note = host_.ReadNote(dt);
    if (note.isEmpty()) {
        view_->Close();
        return;
    }
    // Place comes before Compose, because Balon limits the composed height by the place it was
    // last given.
    view_->Place(host_.FromLayout(NoteBalloonPosition(host_.MainFrame(), host_.MainClient())));
    view_->Compose(NoteBalloonTitle(LocalDate(dt)), note);
    state_ = {BalloonState::Kind::NoteShowing};
    view_->Show();
}

void BalloonController::HoverCell(int i) {
    // Out-of-range cells and hovering while a note balloon shows are ignored. The HeldBack state
    // does not block hovering, and a hover replaces it with Hovered, which lets ShowNote work
    // again.
    if (state_.kind == BalloonState::Kind::NoteShowing || i < 0 || i >= kCellCount) {
        return;
    }
    state_ = {BalloonState::Kind::Hovered, i};
    // An unmarked cell closes the balloon and resets hoverShown_, so the next marked cell composes
    // afresh.
    if (!host_.CellMarked(i)) {
        hoverShown_ = false;
        view_->Close();
        return;
    }
    view_->Place(host_.FromLayout(
        HoverBalloonPosition(host_.MainFrame(), host_.MainClient(), host_.CellPos(i))));
    if (hoverShown_) {
        return;  // an open hover balloon only follows the pointer
    }
    view_->Compose(HoverBalloonTitle(host_.CellDate(i)), host_.CellNote(i));
    view_->Show();
    hoverShown_ = true;
}

void BalloonController::KeepOnTop() {
    // Re-shows only a balloon that is already visible, so no new window is made.
    if (view_->IsVisible()) {
        view_->Show();
    }
}

void BalloonController::Dismiss() {
    view_->Close();
}

void BalloonController::SelectionChanged() {
    // Leaves NoteShowing and HeldBack, so both ShowNote and HoverCell act again.
    state_ = {BalloonState::Kind::SelectionChanged};
}

void BalloonController::CategoryChanged() {
    view_->Close();
    // ShowNote is ignored from here until SelectionChanged, BalloonClicked or a hover changes the
    // state.
    state_ = {BalloonState::Kind::HeldBack};
}

void BalloonController::BalloonClicked() {
    state_ = {BalloonState::Kind::SelectionChanged};
    view_->Close();
}

void BalloonController::BalloonEscape() {
    // The state is kept, so after a note balloon is closed this way, hovering stays ignored until
    // the selection changes.
    view_->Close();
}

void BalloonController::DialogShown() {
    view_->Close();
}

}  // namespace noctiva::notes
