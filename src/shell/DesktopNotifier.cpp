/*
 * Sends desktop notifications by calling Notify on the session bus's notification service without
 * waiting for it, and listens on that bus for the service's ActionInvoked and NotificationClosed
 * signals. idByKey_ ties each kind of notification to the id the service last returned for it.
 * Notify passes that id back so the service replaces the old notification, and the reply stores
 * the new id. A close removes the id, and an invoked action looks it up to raise openRequested
 * with its key.
 */
#include "shell/DesktopNotifier.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace noctiva::shell {

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// The "image-data" hint: width, height, row stride, alpha, bits per sample,
// channels, the RGBA bytes.
QVariant ImageHint(const QImage& image) {
    // The hint's bytes are described as 8 bits per sample and 4 channels, so the image is
    // converted to RGBA8888 first whatever its format. The stride comes from bytesPerLine, which
    // may exceed width times 4.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    QDBusArgument arg;
    arg.beginStructure();
    // For a 64 by 64 image this gives 64, 64, a stride of 256, alpha true, 8, 4 and 64·64·4 =
    // 16384 bytes.
    arg << rgba.width() << rgba.height() << static_cast<int>(rgba.bytesPerLine()) << true << 8 << 4
        << QByteArray(reinterpret_cast<const char*>(rgba.constBits()),
                      static_cast<qsizetype>(rgba.sizeInBytes()));
    arg.endStructure();
    return QVariant::fromValue(arg);
}

}  // namespace

DesktopNotifier::DesktopNotifier(QString desktopEntry, QString iconName, QImage icon,
                                 QObject* parent)
    : QObject(parent),
      entry_(std::move(desktopEntry)),
      iconName_(std::move(iconName)),
      icon_(std::move(icon)) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // An empty service name takes these signals from any sender on that path and interface.
        // Without a connected bus nothing is subscribed, and Available then reports false as well.
        bus.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(OnActionInvoked(uint, QString)));
        bus.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(OnClosed(uint, uint)));
    }
}

bool DesktopNotifier::Available() const {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr) {
        return false;
    }
    const QString service = QString::fromLatin1(kService);
    // The service counts as present when it runs now or the bus can start it on demand; both
    // queries wait for the bus daemon's answer.
    if (bus.interface()->isServiceRegistered(service).value()) {
        return true;
    }
    return bus.interface()->activatableServiceNames().value().contains(service);
}

bool DesktopNotifier::Notify(const QString& key, const QString& summary, const QString& body,
                             bool withOpen) {
    if (!Available()) {
        return false;
    }
    QStringList actions;
    if (withOpen) {
        // Actions go as pairs of key and label; the key "open" is what OnActionInvoked later
        // receives.
        actions << QString::fromLatin1(kOpenAction) << QStringLiteral("Открыть");
    }
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), entry_);
    if (!icon_.isNull()) {
        hints.insert(QStringLiteral("image-data"), ImageHint(icon_));
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), kPath,
                                                       kInterface, QStringLiteral("Notify"));
    // The replaces id is 0 for a key with no id stored, which asks for a new notification; the
    // closing -1 is the expire timeout, leaving the duration to the server.
    call << QStringLiteral("Noctiva") << idByKey_.value(key, 0u) << iconName_ << summary << body
         << actions << hints << -1;
    // Not waited for: a service that hangs must not stop the window.
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    // True is returned once the call is queued. The id is stored and sent_ counted only when the
    // reply arrives without error, so a failed call leaves any previous id of that key in place.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this,
                     [this, key](QDBusPendingCallWatcher* w) {
                         const QDBusPendingReply<uint> reply = *w;
                         if (!reply.isError()) {
                             idByKey_.insert(key, reply.value());
                             ++sent_;
                         }
                         w->deleteLater();
                     });
    return true;
}

void DesktopNotifier::OnActionInvoked(uint id, const QString& action) {
    // "default" is the action key for a click on the notification itself, so a click opens just as
    // "Открыть" does.
    if (action != QLatin1String(kOpenAction) && action != QLatin1String("default")) {
        return;
    }
    for (auto it = idByKey_.cbegin(); it != idByKey_.cend(); ++it) {
        if (it.value() == id) {
            emit openRequested(it.key());
            return;
        }
    }
}

void DesktopNotifier::OnClosed(uint id, uint /*reason*/) {
    // Erasing ends the loop at once, so the iterator is never advanced past the erase. With the id
    // gone, the next Notify of that key sends 0 and asks for a new notification.
    for (auto it = idByKey_.begin(); it != idByKey_.end(); ++it) {
        if (it.value() == id) {
            idByKey_.erase(it);
            return;
        }
    }
}

}  // namespace noctiva::shell
