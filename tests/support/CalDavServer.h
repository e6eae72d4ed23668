#pragma once
// A CalDAV server (Debian's python3-radicale) started for a test or a
// benchmark on a free loopback port, in a folder of its own, with the users
// alice and bob, each allowed only their own collections; stopped by its PID.
// DEBIAN_PYTHON names the Python that has the server.

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace noctiva::test {

inline const QString kPython = QStringLiteral(DEBIAN_PYTHON);

inline int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Asks `url` until anything answers (true) or `tries` requests went unanswered.
inline bool Answers(const QUrl& url, int tries = 200) {
    QNetworkAccessManager net;
    for (int i = 0; i < tries; ++i) {
        QNetworkRequest req(url);
        req.setTransferTimeout(2000);
        std::unique_ptr<QNetworkReply> reply(net.get(req));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 0) {
            return true;
        }
        // Refused at once while the server starts: a short pause between asks.
        QEventLoop pause;
        QTimer::singleShot(25, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return false;
}

// A process of the test, stopped by its PID.
class Child {
  public:
    bool start(const QString& program, const QStringList& args) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(program, args);
        return process_.waitForStarted();
    }
    void stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();  // SIGTERM to the PID we started
            if (!process_.waitForFinished(5000)) {
                process_.kill();
                process_.waitForFinished();
            }
        }
    }
    ~Child() { stop(); }

  private:
    QProcess process_;
};

// The CalDAV server in a folder of its own, with users alice and bob, each
// allowed only their own collections.
class Server {
  public:
    Server() {
        port_ = FreePort();
        QFile users(dir_.filePath("users"));
        users.open(QIODevice::WriteOnly);
        users.write("alice:alicepw\nbob:bobpw\n");
        users.close();
        QFile config(dir_.filePath("config"));
        config.open(QIODevice::WriteOnly);
        config.write(QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n"
                                    "[auth]\ntype = htpasswd\nhtpasswd_filename = %2\n"
                                    "htpasswd_encryption = plain\n"
                                    "[rights]\ntype = owner_only\n"
                                    "[storage]\nfilesystem_folder = %3\n"
                                    "[logging]\nlevel = error\n")
                         .arg(port_)
                         .arg(dir_.filePath("users"), dir_.filePath("collections"))
                         .toUtf8());
    }
    bool start() {
        server_ = std::make_unique<Child>();
        return server_->start(kPython, {"-m", "radicale", "--config", dir_.filePath("config")}) &&
               Answers(base());
    }
    void stop() { server_.reset(); }
    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port_)); }
    int port() const { return port_; }

  private:
    QTemporaryDir dir_;
    int port_ = 0;
    std::unique_ptr<Child> server_;
};

}  // namespace noctiva::test
