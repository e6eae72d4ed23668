#include "descriptions/OfflineBrowser.h"

#include <QUrl>

namespace noctiva::descriptions {

OfflineBrowser::OfflineBrowser(QWidget* parent) : QTextBrowser(parent) {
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
