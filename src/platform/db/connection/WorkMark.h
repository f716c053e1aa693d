#pragma once

#include <QMap>
#include <QString>

namespace db {

// A file beside a database while this program works on it where nobody else may (the database out of
// use, its file being replaced), held locked by the process at work. The system lets the lock go with
// the process, so a mark found unlocked is one a kill or a power cut left behind.
class WorkMark {
public:
    enum class Placing { Placed, HeldElsewhere, LeftBehind, Unavailable };

    WorkMark() = default;
    // Removes a mark still placed.
    ~WorkMark();
    WorkMark(const WorkMark&) = delete;
    WorkMark& operator=(const WorkMark&) = delete;

    // Puts the mark at `path` with its values, on the disk before it returns; it appears there whole and
    // locked. HeldElsewhere: a live process (this one included) holds a mark there; LeftBehind: a mark an
    // ended process left is there, untouched (what it tells is to be put right first, then the mark taken
    // over and removed); Unavailable: the folder takes no file of this process.
    Placing Place(const QString& path, const QMap<QString, QString>& values);
    // A live process (this one included) holds a mark at `path`.
    static bool HeldAt(const QString& path);
    // Takes over the mark a process that ended left at `path`: false when there is none or its process
    // still works.
    bool TakeOver(const QString& path);
    // Writes new values into the mark held.
    void Update(const QMap<QString, QString>& values);
    // Deletes the mark held.
    void Remove();
    // Lets the mark go, left in place for a later start.
    void Release();

    bool Held() const { return fd_ >= 0; }
    const QMap<QString, QString>& values() const { return values_; }
    const QString& path() const { return path_; }

private:
    enum class Lock { Taken, Held, Gone };
    // Locks the open file when it is still the one at path_; closes it otherwise.
    Lock lock();
    void write();

    int fd_ = -1;
    QString path_;
    QMap<QString, QString> values_;
};

} // namespace db
