#pragma once
// The note balloon: a borderless window cut to the shape of a speech balloon,
// drawn translucent, showing a title and one note.

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>

namespace noctiva::notes {

// Geometry of the balloon, in pixels.
inline constexpr int kBalloonWidth = 200;  // width of the three pieces
inline constexpr int kTopHeight = 51;      // top piece, with the title area
inline constexpr int kBottomHeight = 12;   // bottom piece
inline constexpr QRect kTitleRect{39, 28, 157, 13};
// The note text, under the top piece: centred on the bubble, clear of its
// border on both sides.
inline constexpr int kTextLeft = 8;
inline constexpr int kTextWidth = 184;
// The canvas lies one pixel right of and below the window's corner.
inline constexpr int kCanvasOffset = 1;
inline constexpr int kBalloonOpacity = 220;  // of 255
// The shortest height limit of the balloon window: the title, two lines of
// the note and the hint that ends a cut note.
inline constexpr int kSmallestBalloonLimit = 130;

// The line under a note that was cut to fit the balloon.
inline QString WholeNoteHint() {
    return QStringLiteral("Дважды щёлкните по дню, чтобы открыть заметку");
}

// A note laid out as the balloon draws it: its stored line breaks kept (as
// QChar::LineSeparator), wrapped to `width` pixels in `font` at word
// boundaries, inside a word only when the word is wider than a line.
struct NoteCut {
    QString text;        // as drawn
    int hintStart = -1;  // where the hint line begins in text; -1 when not cut
    int height = 0;      // of the wrapped text, in pixels
    bool cut() const { return hintStart >= 0; }
};

// The note unchanged when its wrapped text is at most maxHeight pixels high.
// A taller note is cut after the last whole word that leaves room for "…" on
// its line and for WholeNoteHint() on a line of its own under it (a word
// wider than a line is cut inside). Never taller than maxHeight unless even
// "…" and the hint alone are.
NoteCut CutNote(const QString& note, const QFont& font, int width, int maxHeight);

// A composed balloon: the picture (the three pieces on white) and the texts
// drawn over it.
struct BalloonPicture {
    QImage picture;          // kBalloonWidth x (kTopHeight + textHeight + kBottomHeight)
    QString title;           // as drawn (elided when wider than the title area)
    double titlePoints = 0;  // the title's point size: smaller for a long title
    QString text;            // the note as drawn, with the hint line when clipped
    int hintStart = -1;      // where the hint line begins in text; -1 when not clipped
    int textHeight = 0;      // height of the wrapped text, the middle piece's height
    bool clipped = false;    // the note did not fit in maxHeight
};

// Composes the balloon for a title and a note. The middle piece stretches to
// the height of the note wrapped to kTextWidth; when the whole window
// (canvas plus its offset) would be taller than maxWindowHeight, the note is
// cut (CutNote) to end in "…" and the hint line.
BalloonPicture ComposeBalloon(const QString& title, const QString& note, int maxWindowHeight);

// The height limit of a balloon window whose top-left corner is wanted at
// `topLeft` on a screen with the available area `area`: a third of the
// area's height, less when there is less room under `topLeft` (a taller
// balloon would be pushed up, its tail away from what it points at), never
// less than kSmallestBalloonLimit.
int BalloonHeightLimit(const QRect& area, QPoint topLeft);

// The picture with the title and the text drawn over it, as the window shows
// it, at the device pixel ratio `ratio`: at 1 the picture itself with the
// texts; above 1 the pieces and the texts are drawn afresh at that density
// (the image's devicePixelRatio is `ratio`, its logical size the picture's).
QImage RenderBalloon(const BalloonPicture& balloon, qreal ratio = 1.0);

// The rendered balloon as a window with an alpha channel shows it: the white
// pixels (cut away by RegionFromImage) transparent, the others at `opacity`
// (of 255). Keeps the device pixel ratio.
QImage CutOutWhite(const QImage& rendered, int opacity);

// True on a platform whose windows cannot be placed at global positions
// (Wayland): the balloon is then a tool tip of its owner, placed relative to
// it, and drawn with alpha instead of a window shape.
bool PlacedRelativeToOwner();

// The window shape of a picture whose white pixels are cut away, in window
// coordinates for a picture placed at (kCanvasOffset, kCanvasOffset): one
// rectangle per horizontal run of non-white pixels in each row. A run that
// reaches the picture's right edge leaves out its last pixel. Only red, green
// and blue are compared; alpha is ignored. An all-white picture gives an
// empty region.
QRegion RegionFromImage(const QImage& image);

// Makes a top-level window translucent (opacity of 255). False when the
// window is not a top-level window. Without a compositing window manager the
// window simply stays opaque.
bool MakeTransparent(QWidget* window, int opacity);

// The balloon window: frameless, out of the task bar, a tool window of its
// owner that stays above the owner only (other programs' windows may cover
// it). A click on it, Escape, and a modal dialog that blocks it (a question,
// a message, the note editor) ask for it to close (the owner of the window
// decides, see BalloonController); closing destroys it. It moves with its
// owner (also when the window manager frames the owner after the balloon
// was placed), so that its tail keeps pointing where it was placed to. Where
// windows are placed relative to their owner (PlacedRelativeToOwner), it is
// a tool tip window of the owner drawn with alpha, shown once the owner is.
class Balon : public QWidget {
    Q_OBJECT
  public:
    explicit Balon(QWidget* owner);

    // Composes the balloon afresh and reshapes the window, at most as tall as
    // BalloonHeightLimit for the place it was last given.
    void Compose(const QString& title, const QString& note);
    // Places the window's top-left corner; the window is kept on the screen.
    void Place(QPoint topLeft);
    // Shows the window above its owner, the keyboard focus staying where it
    // was.
    void ShowAboveOwner();

    const BalloonPicture& picture() const { return picture_; }

  signals:
    void clicked();
    void escapePressed();
    void blocked();

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void attachToOwner();
    void render();
    QRect availableArea() const;
    void fitOnScreen();

    QPointer<QWidget> owner_;
    QPoint ownerAt_;                // the owner's client corner when last seen
    bool waitingForOwner_ = false;  // shown before its owner (attachToOwner)
    int ownerWaits_ = 0;            // looks for the owner on the screen
    QPoint wanted_;
    BalloonPicture picture_;
    QImage rendered_;
    bool relative_ = false;   // PlacedRelativeToOwner() when made
    bool wantShown_ = false;  // to show once the owner is on the screen
    bool pressed_ = false;
};

}  // namespace noctiva::notes
