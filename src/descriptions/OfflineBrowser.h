#pragma once
// The HTML views of the description and about pages: QTextBrowser that loads
// nothing, neither from the network nor from files, and follows no link but
// an anchor within the page it shows.

#include <QTextBrowser>
#include <QTextDocument>

namespace noctiva::descriptions {

// The document of a view. The pages it gets have lost their references
// already (WithoutReferences); this is the second guard. The document would
// otherwise open, by itself, any file an image, style sheet or background
// names whenever its view answers nothing: here every resource is answered
// at once, an image with one transparent pixel and anything else with empty
// text, and images are laid out by a handler that draws nothing and looks
// nothing up.
class OfflineDocument : public QTextDocument {
  public:
    explicit OfflineDocument(QObject* parent = nullptr);

  protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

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
