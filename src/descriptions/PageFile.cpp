#include "descriptions/PageFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cstdio>

#include "descriptions/Packages.h"
#include "platform/codepage/Cp1251.h"

namespace noctiva::descriptions {

QString DefaultPagePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("Current_page.html"));
}

bool WritePageFile(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())) {
        return false;
    }
    // The page is a scratch copy, composed anew at every report and deleted at
    // exit: it is replaced whole (a temporary file renamed over it) but not
    // synced to the disk, which would cost a disk flush per day stepped through.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        return false;
    }
    if (std::rename(QFile::encodeName(file.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        return false;
    }
    file.setAutoRemove(false);
    return true;
}

QString DecodeCp1251(const QByteArray& bytes) {
    return QString::fromStdString(
        platform::Cp1251ToUtf8(std::string_view(bytes.constData(), bytes.size())));
}

QStringList ProgramDataFolders() {
    const QStringList data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    std::vector<std::string> systemDirs;
    for (qsizetype i = 1; i < data.size(); ++i) {
        systemDirs.push_back(QFile::encodeName(data[i]).toStdString());
    }
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QStringList folders;
    for (const std::string& f :
         PackageFolders(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString(),
                        QFile::encodeName(home).toStdString(), systemDirs)) {
        folders << QFile::decodeName(QByteArray::fromStdString(f));
    }
    return folders;
}

}  // namespace noctiva::descriptions
