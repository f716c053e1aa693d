#include "WorkMark.h"

#include "DbError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

// Puts the folder's entries on the disk, so a mark made or removed survives a power cut.
void syncFolder(const QString& path) {
    const int dir =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

} // namespace

WorkMark::~WorkMark() {
    Remove();
}

WorkMark::Lock WorkMark::lock() {
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
        return Lock::Held;
    }
    // A mark removed between its opening here and the lock is not the one at the path any more.
    struct stat open {};
    struct stat named {};
    if (::fstat(fd_, &open) == 0 && ::stat(QFile::encodeName(path_).constData(), &named) == 0 &&
        open.st_ino == named.st_ino && open.st_dev == named.st_dev)
        return Lock::Taken;
    ::close(fd_);
    fd_ = -1;
    return Lock::Gone;
}

WorkMark::Placing WorkMark::Place(const QString& path, const QMap<QString, QString>& values) {
    Remove();
    path_ = path;
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; fd_ < 0; ++attempt) {
        if (attempt == 3) return Placing::HeldElsewhere;
        fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd_ >= 0) {
            // Taken over and removed at once by a process that found it still unlocked: made again.
            if (lock() != Lock::Taken) continue;
            break;
        }
        if (errno != EEXIST) return Placing::Unavailable;
        // A mark is there already: a live process holds it, or one that ended left it.
        const int there = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (there < 0) continue;
        const bool left = ::flock(there, LOCK_EX | LOCK_NB) == 0;
        ::close(there);
        return left ? Placing::LeftBehind : Placing::HeldElsewhere;
    }
    values_ = values;
    try {
        write();
    } catch (const DbError&) {
        Remove();
        return Placing::Unavailable;
    }
    syncFolder(path_);
    return Placing::Placed;
}

bool WorkMark::HeldAt(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

bool WorkMark::TakeOver(const QString& path) {
    Remove();
    path_ = path;
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0 || lock() != Lock::Taken) return false;
    QByteArray text;
    char buffer[4096];
    ::lseek(fd_, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    values_.clear();
    for (const QByteArray& line : text.split('\n')) {
        const int equals = line.indexOf('=');
        if (equals > 0)
            values_[QString::fromUtf8(line.left(equals))] = QString::fromUtf8(line.mid(equals + 1));
    }
    return true;
}

void WorkMark::Update(const QMap<QString, QString>& values) {
    values_ = values;
    if (fd_ >= 0) write();
}

void WorkMark::write() {
    QByteArray text;
    for (auto it = values_.cbegin(); it != values_.cend(); ++it)
        text += it.key().toUtf8() + "=" + QString(it.value()).replace('\n', ' ').toUtf8() + "\n";
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0 ||
        ::write(fd_, text.constData(), size_t(text.size())) != text.size() || ::fsync(fd_) != 0)
        throw DbError(QString::fromUtf8("Não foi possível gravar o arquivo %1.").arg(path_));
}

void WorkMark::Remove() {
    if (fd_ < 0) return;
    // Removed while still locked: whoever opened it meanwhile finds it gone once the lock is free.
    ::unlink(QFile::encodeName(path_).constData());
    syncFolder(path_);
    ::close(fd_);
    fd_ = -1;
}

void WorkMark::Release() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

} // namespace db
