#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <stdexcept>

class QIODevice;
class QFile;
class QSaveFile;

enum class TModoBackup { bmAll, bmIncremental };
// zlib levels 1, 0, -1 (zlib's default) and 9.
enum class TNivelCompressao { clFastest, clNone, clDefault, clMax };
enum class TModoRestauracao { rmAll, rmNoOverwrite, rmNewer, rmExisting, rmExistingNewer };

// An archive that cannot be read as one; its text is the user's message.
class EArquivoBackup : public std::runtime_error {
public:
    explicit EArquivoBackup(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& message() const { return text_; }

private:
    QString text_;
};

// Archives of the system's own format: a titled list of files, each stored in chunks of at most
// 16,384 bytes compressed one by one with zlib, optionally spread over volumes of a maximum size, with
// an optional first entry "FILE:LIST" listing the archived files. Integers are 32-bit little-endian,
// texts Windows-1252. No widgets: errors and disk prompts go through the prompter unless the owner
// handles the events.
class TArquivoBackup {
public:
    static constexpr int kChunk = 16384;
    // The archive name that makes the operations use InputStream / OutputStream.
    static inline const QString kStream = ":STREAM";
    static inline const QString kFileList = "FILE:LIST";

    using TProgressEvent = std::function<void(const QString& fileName, int percent, bool& cont)>;
    using TNeedDiskEvent = std::function<void(quint16 diskId, bool& cont)>;
    using TRestoreFileEvent = std::function<void(const QString& fileName, qint32 fa, bool& doRestore)>;
    using TFileRestoredEvent = std::function<void(const QString& fileName, QIODevice& stream)>;
    using TBackupErrorEvent = std::function<void(int error, const QString& text)>;

    TArquivoBackup();
    ~TArquivoBackup();
    TArquivoBackup(const TArquivoBackup&) = delete;
    TArquivoBackup& operator=(const TArquivoBackup&) = delete;

    // Properties.
    QString Version() const;
    void setVersion(const QString&) {}
    QString BackupTitle;
    TModoBackup BackupMode() const { return mode_; }
    // bmIncremental also sets SetArchiveFlag. This system has no archive attribute: every file counts
    // as changed and nothing is cleared.
    void setBackupMode(TModoBackup mode);
    TNivelCompressao CompressionLevel = TNivelCompressao::clFastest;
    TModoRestauracao RestoreMode = TModoRestauracao::rmAll;
    qint64 MaxSize = 0; // 0: one volume
    bool SetArchiveFlag = false;
    bool RestoreFullPath = false;
    bool SaveFileID = false;

    // Events.
    TProgressEvent OnProgress;
    TNeedDiskEvent OnNeedDisk;
    TRestoreFileEvent OnRestoreFile;
    TFileRestoredEvent OnFileRestored;
    TBackupErrorEvent OnError;

    // The owner's streams for the archive name ":STREAM": read by restore and the information reader,
    // written by backup.
    QIODevice* InputStream = nullptr;
    QIODevice* OutputStream = nullptr;

    // Archives the files of the specifications ("folder/pattern", optionally followed by " /s" for
    // every subfolder) into `archive`; further volumes are written beside it (x.002, x.003 ...).
    bool Backup(const QStringList& specs, const QString& archive);
    // Restores into `folder` (empty: every file to its stored path). A restored file replaces the
    // target only once its data was read whole. Throws EArquivoBackup when the archive is damaged
    // outside the data of a file being restored.
    bool Restore(const QString& archive, const QString& folder);
    // Reads the title, total and file count, and the lines of the file list into `list` when given.
    bool ReadArchiveInfo(const QString& archive, QStringList* list, QString& title);
    // The rate of the last backup in whole percent (0 when nothing was archived).
    int CompressionRate() const;
    // The files of the specifications, each once, subfolders first, never the archive itself.
    QStringList ExpandFileSpec(const QStringList& specs, const QString& archive) const;

    // Working state.
    int FileCount() const { return fileCount_; }
    int FilesDone() const { return filesDone_; }
    qint64 TotalSize() const { return total_; }
    qint64 BytesProcessed() const { return processed_; }
    qint64 BytesWritten() const { return written_; }
    QString CurrentFile() const { return current_; }
    bool Busy() const { return busy_; }
    bool Continue() const { return cont_; }
    int LastError() const { return error_; }

    static QString ErrorText(int code);
    // Local time in DOS form: date in the high 16 bits, time in the low 16.
    static quint32 DosDateTime(const QDateTime& time);
    static QDateTime FromDosDateTime(quint32 dos);
    // The name of volume `number` (2 and on): the archive's extension replaced by three digits.
    static QString VolumeName(const QString& archive, int number);
    // Where a stored name is restored. Throws EArquivoBackup for names with ".." parts, and for
    // Windows paths or relative names without a target folder.
    static QString RestoreTarget(const QString& stored, const QString& folder, bool fullPath);
    static bool DecideRestore(TModoRestauracao mode, bool exists, quint32 existingDos, quint32 storedDos);
    // n * 100 / total rounded to the nearest integer, halves to even; 0 when total is 0.
    static qint64 Percent(qint64 n, qint64 total);
    // n / d rounded to the nearest integer, halves to even; 0 when d is 0.
    static qint64 RoundDiv(qint64 n, qint64 d);

private:
    struct Stop {
        int code; // 0: cancelled
    };
    struct Pending;

    void ReportError(int code);
    void progress(const QString& fileName, qint64 done);
    bool askDisk(int number);

    // Backup side.
    void writeRaw(const QByteArray& bytes);
    void writeInt(qint32 value);
    void writeFileData(QFile& file, qint64& remaining, const QString& name);
    void nextVolume();

    // Restore side.
    enum class Abertura { Aberto, Ausente, Falhou };
    Abertura openArchive(const QString& archive);
    // The title; leaves the total and the file count.
    QString readHeader();
    QByteArray readRaw(qint64 n, bool inEntry);
    qint32 readInt(bool inEntry);
    void readFileData(QIODevice* target, const QString& targetName);
    void switchVolume(const QString& marker);
    void finish(Pending& p);

    TModoBackup mode_ = TModoBackup::bmAll;
    int fileCount_ = 0;
    int filesDone_ = 0;
    qint64 total_ = 0;
    qint64 processed_ = 0;
    qint64 written_ = 0;
    QString current_;
    bool busy_ = false;
    bool cont_ = false;
    int error_ = 0;

    QString archive_;
    int volume_ = 1;
    QIODevice* io_ = nullptr;
    std::unique_ptr<QFile> file_;
    QStringList volumes_; // volumes written by the running backup
    QByteArray in_;       // chunk buffers
    QByteArray out_;
};
