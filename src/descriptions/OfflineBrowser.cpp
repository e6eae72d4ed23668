#include "descriptions/OfflineBrowser.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextObjectInterface>
#include <QUrl>

#include "descriptions/PageAccessible.h"
#include "theme/TextColours.h"

namespace noctiva::descriptions {

namespace {

// Lays out an image as nothing: no size, no drawing, no look-up of its name.
class NoImage : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
  public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override { return {0, 0}; }
    void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}
};

}  // namespace

OfflineDocument::OfflineDocument(QObject* parent) : QTextDocument(parent) {
    documentLayout()->registerHandler(QTextFormat::ImageObject, new NoImage(this));
}

QVariant OfflineDocument::loadResource(int type, const QUrl&) {
    if (type == QTextDocument::ImageResource) {
        QImage pixel(1, 1, QImage::Format_ARGB32);
        pixel.fill(Qt::transparent);
        return pixel;
    }
    return QString();
}

OfflineBrowser::OfflineBrowser(QWidget* parent) : QTextBrowser(parent) {
    InstallPageAccessible();
    setDocument(new OfflineDocument(this));
    // The pages bring colours of their own (a pale header band, dark
    // headings): they lie on paper of a fixed colour whatever the desktop's.
    const theme::PaperColours colours = theme::PaperColoursOf();
    QPalette paper = palette();
    paper.setColor(QPalette::Base, colours.paper);
    paper.setColor(QPalette::Text, colours.text);
    setPalette(paper);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    QObject::connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // Only "#name" within the page: anything else would leave the program's pages.
        if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
            scrollToAnchor(url.fragment());
        }
    });
}

QVariant OfflineBrowser::loadResource(int, const QUrl&) {
    return {};
}

void OfflineBrowser::focusInEvent(QFocusEvent* event) {
    QTextBrowser::focusInEvent(event);
    emit focused();
}

}  // namespace noctiva::descriptions

#include "OfflineBrowser.moc"
