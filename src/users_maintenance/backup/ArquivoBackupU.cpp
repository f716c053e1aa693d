/*
 * Packs files into one archive, or a chain of size-limited volumes, and unpacks them again. An
 * archive is a header with title, total size and file count, then one entry per file with name,
 * DOS date and blocks, closed by a zero name length. Backup and Restore work through io_, which
 * points at file_ or at the caller's stream, and share the chunk buffers. Failures and
 * cancellation travel as Stop, whose code becomes error_; a damaged structure travels as
 * EArquivoBackup. As this state is shared, one object runs one operation at a time.
 */
#include "ArquivoBackupU.h"

#include "Cp1252.h"
#include "GeralU.h"
#include "OsServices.h"
#include "Prompter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTime>
#include <QtEndian>
#include <zlib.h>

namespace {

// The explicit length keeps the trailing zero byte, which a plain C string would lose.
const QByteArray kArMagic("EC2\0", 4);
// Kept as Windows-1252 bytes (\xF3 is ó) because Restore matches it against the raw name, before
// decoding. Its 13 bytes and three digits make the length 16 that nextVolume writes.
const QByteArray kArMarker("Pr\xF3ximo:DISCO");
const QString kArInvalido = "Tipo de arquivo inválido.";
const QString kArIlegivel = "Não é possível ler o arquivo.";
const QString kArCaminhoWindows =
    "Este arquivo guarda caminhos do Windows: use a opção Outro Local (Recomendado)!";
// Longest stored name taken as sound.
constexpr qint32 kArMaxNome = 32768;

int zlibLevel(TNivelCompressao level) {
    switch (level) {
    case TNivelCompressao::clFastest:
        return 1;
    case TNivelCompressao::clNone:
        return 0;
    case TNivelCompressao::clDefault:
        return Z_DEFAULT_COMPRESSION;
    case TNivelCompressao::clMax:
        return 9;
    }
    return 1;
}

// C:\x, C:/x and \\srv\x count as Windows names; C:x, without a separator, does not.
bool arWindowsPath(const QString& name) {
    static const QRegularExpression drive(R"(^[A-Za-z]:[\\/])");
    return drive.match(name).hasMatch() || name.startsWith("\\\\");
}

// Resets the busy flag and closes the archive however an operation ends.
struct ArFim {
    std::function<void()> fim;
    ~ArFim() { fim(); }
};

} // namespace

// An entry being restored: written to a temporary file beside its target until it is whole.
struct TArquivoBackup::Pending {
    QString target;
    quint32 date = 0;
    std::unique_ptr<QSaveFile> file;
};

// Each buffer holds one chunk, and the format relies on it: no block, packed or raw, is longer
// than kChunk.
TArquivoBackup::TArquivoBackup() : in_(kChunk, '\0'), out_(kChunk, '\0') {}

TArquivoBackup::~TArquivoBackup() = default;

QString TArquivoBackup::Version() const {
    return "1.0";
}

void TArquivoBackup::setBackupMode(TModoBackup mode) {
    mode_ = mode;
    if (mode == TModoBackup::bmIncremental) SetArchiveFlag = true;
}

QString TArquivoBackup::ErrorText(int code) {
    switch (code) {
    case 1:
        return "Não é possível ler o arquivo.";
    case 2:
        return "Falha em sobrescrever o arquivo.";
    case 3:
        return "Não é possível ler o arquivo.";
    case 4:
        return "Não é possível escrever para o arquivo.";
    case 5:
        return "Tipo de arquivo inválido.";
    case 6:
        return "Erro de compressão";
    case 7:
        return "Não é possível criar o arquivo temporário para salvar os IDs.";
    }
    return {};
}

// Code 0, a stop without an error, lies outside 1 to 7 and stays silent. The message box appears
// only when OnError is not set.
void TArquivoBackup::ReportError(int code) {
    if (code < 1 || code > 7) return;
    if (OnError)
        OnError(code, ErrorText(code));
    else
        Mensagem(ErrorText(code), MessageKind::Erro);
}

// Packs local time with the date in the high 16 bits and the clock in the low 16, so values
// compare as integers in time order. 2024-03-15 13:45:31 gives 22639 and 28079; seconds are
// halved, so 31 reads back as 30. Invalid dates and those before 1980 become 1980-01-01, and later
// ones than 2107 are held at its end.
quint32 TArquivoBackup::DosDateTime(const QDateTime& time) {
    QDateTime t = time.toLocalTime();
    if (!t.isValid() || t.date().year() < 1980) t = QDateTime(QDate(1980, 1, 1), QTime(0, 0));
    if (t.date().year() > 2107) t = QDateTime(QDate(2107, 12, 31), QTime(23, 59, 58));
    const QDate d = t.date();
    const QTime h = t.time();
    const quint32 date = quint32((d.year() - 1980) << 9 | d.month() << 5 | d.day());
    const quint32 clock = quint32(h.hour() << 11 | h.minute() << 5 | h.second() / 2);
    return date << 16 | clock;
}

// Bits that make no real date, such as month 0, give an invalid QDateTime; finish then leaves the
// file's time alone.
QDateTime TArquivoBackup::FromDosDateTime(quint32 dos) {
    const quint32 date = dos >> 16;
    const quint32 clock = dos & 0xFFFF;
    const QDate d(int(date >> 9) + 1980, int(date >> 5 & 0x0F), int(date & 0x1F));
    const QTime h(int(clock >> 11), int(clock >> 5 & 0x3F), int(clock & 0x1F) * 2);
    if (!d.isValid() || !h.isValid()) return {};
    return QDateTime(d, h);
}

// Replaces the extension by the volume number: /a/copia.dat and 2 give /a/copia.002. A dot before
// the last slash belongs to a folder, so /a.b/copia gives /a.b/copia.002. Backup and Restore both
// find volumes by this rule.
QString TArquivoBackup::VolumeName(const QString& archive, int number) {
    const QString digits = QString("00%1").arg(number).right(3);
    const int slash = archive.lastIndexOf('/');
    const int dot = archive.lastIndexOf('.');
    return (dot > slash ? archive.left(dot) : archive) + "." + digits;
}

// Halves go to the even quotient: 5/2 gives 2 and 7/2 gives 4. A divisor of 0 gives 0, which
// covers progress calls made while total_ is still 0.
qint64 TArquivoBackup::RoundDiv(qint64 n, qint64 d) {
    if (d <= 0) return 0;
    qint64 q = n / d;
    const qint64 r2 = (n % d) * 2;
    if (r2 > d || (r2 == d && q % 2 != 0)) ++q;
    return q;
}

qint64 TArquivoBackup::Percent(qint64 n, qint64 total) {
    return RoundDiv(n * 100, total);
}

// The share saved: 250 bytes written for 1000 read gives 75. It can be negative, because tiny
// files grow by their magic and length fields.
int TArquivoBackup::CompressionRate() const {
    return total_ <= 0 ? 0 : int(100 - Percent(written_, total_));
}

// Turns a stored name into the path to write. With folder /r, C:\dados\a.txt becomes
// /r/dados/a.txt with fullPath and /r/a.txt without. An empty folder means the original place,
// which needs an absolute name that is not a Windows one.
QString TArquivoBackup::RestoreTarget(const QString& stored, const QString& folder, bool fullPath) {
    const bool windows = arWindowsPath(stored);
    // Windows names use either separator; a Linux name may hold a backslash in a file name.
    const QString name = windows ? QString(stored).replace('\\', '/') : stored;
    // Split at both separators, so a ".." part is rejected even in a Linux name that holds
    // backslashes.
    const QStringList parts = QString(stored).replace('\\', '/').split('/');
    if (parts.contains("..") || name.endsWith('/') || name.isEmpty()) throw EArquivoBackup(kArInvalido);
    if (folder.isEmpty()) {
        if (windows) throw EArquivoBackup(kArCaminhoWindows);
        if (!name.startsWith('/')) throw EArquivoBackup(kArInvalido);
        return name;
    }
    QString base = folder;
    if (!base.endsWith('/')) base += '/';
    if (!fullPath) return base + name.mid(name.lastIndexOf('/') + 1);
    // The stored path without its drive.
    QString rest = windows && !stored.startsWith("\\\\") ? name.mid(3) : name;
    // \\srv\x\a.txt has no drive to cut; it loses its leading slashes and keeps srv as a folder.
    while (rest.startsWith('/'))
        rest.remove(0, 1);
    return base + rest;
}

// Equal stamps do not count as older, so rmNewer and rmExistingNewer keep a file whose time falls
// in the same two-second step as the stored one.
bool TArquivoBackup::DecideRestore(TModoRestauracao mode, bool exists, quint32 existingDos,
                                   quint32 storedDos) {
    const bool older = exists && existingDos < storedDos;
    switch (mode) {
    case TModoRestauracao::rmAll:
        return true;
    case TModoRestauracao::rmNoOverwrite:
        return !exists;
    case TModoRestauracao::rmNewer:
        return !exists || older;
    case TModoRestauracao::rmExisting:
        return exists;
    case TModoRestauracao::rmExistingNewer:
        return older;
    }
    return false;
}

namespace {

// Expands one folder/pattern; a trailing " /s" includes subfolders and is passed down on each
// recursion. Files of subfolders are listed before those of the folder itself. A spec that ends in
// a slash has no pattern and adds nothing.
void arExpand(QString spec, QStringList& out, const QString& archive) {
    spec = spec.trimmed();
    bool sub = false;
    if (spec.endsWith(" /s", Qt::CaseInsensitive)) {
        sub = true;
        spec = spec.left(spec.size() - 3).trimmed();
    }
    const QFileInfo info(spec);
    const QString folder = info.path();
    const QString pattern = info.fileName();
    if (pattern.isEmpty()) return;
    const QDir dir(folder);
    // Symbolic links are left out, so a link to a parent folder cannot make the recursion endless.
    if (sub)
        for (const QFileInfo& d :
             dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
            arExpand(d.absoluteFilePath() + "/" + pattern + " /s", out, archive);
    QFileInfoList files;
    if (pattern.contains('*') || pattern.contains('?')) {
        files = dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    } else {
        const QFileInfo one(dir.filePath(pattern));
        if (one.isFile()) files << one;
    }
    for (const QFileInfo& f : files) {
        const QString path = QDir::cleanPath(f.absoluteFilePath());
        // The archive must not pack itself, and a file matched by two specs is stored once, at its
        // first place.
        if (path == archive || out.contains(path)) continue;
        out << path;
    }
}

} // namespace

QStringList TArquivoBackup::ExpandFileSpec(const QStringList& specs, const QString& archive) const {
    const QString self =
        archive == kStream ? QString() : QDir::cleanPath(QFileInfo(archive).absoluteFilePath());
    QStringList out;
    for (const QString& spec : specs)
        arExpand(spec, out, self);
    return out;
}

// Lets the window handle events between chunks and gives OnProgress the chance to cancel through
// c. Stop with code 0 then unwinds the operation without an error message.
void TArquivoBackup::progress(const QString& fileName, qint64 done) {
    QCoreApplication::processEvents();
    if (!OnProgress) return;
    const int percent = int(qBound(qint64(0), Percent(done, total_), qint64(100)));
    bool c = cont_;
    OnProgress(fileName, percent, c);
    if (!c) {
        cont_ = false;
        throw Stop{0};
    }
}

// An OnNeedDisk handler replaces the prompt altogether. In the prompt, Escape counts as "Cancel".
bool TArquivoBackup::askDisk(int number) {
    bool c = true;
    if (OnNeedDisk) {
        OnNeedDisk(quint16(number), c);
        return c;
    }
    ui::Prompt p;
    p.title = "Confirmação";
    p.text = QString("Por favor, insira o disco %1 e click em OK para continuar.").arg(number);
    p.icon = ui::PromptIcon::Information;
    p.buttons = {"OK", "Cancel"};
    p.defaultButton = 0;
    p.escapeButton = 1;
    return ui::Prompter::current().ask(p).button == 0;
}

// ---- Backup ----

void TArquivoBackup::writeRaw(const QByteArray& bytes) {
    if (io_->write(bytes) != bytes.size()) throw Stop{4};
}

void TArquivoBackup::writeInt(qint32 value) {
    char b[4];
    qToLittleEndian(value, b);
    writeRaw(QByteArray(b, 4));
}

// Closes the volume with the marker where an entry name would stand, then opens the next. The
// split file goes on there without a new name or date, so Restore has to remember its target.
void TArquivoBackup::nextVolume() {
    ++volume_;
    writeInt(16);
    writeRaw(kArMarker + QString("00%1").arg(volume_).right(3).toLatin1());
    if (!file_->flush()) throw Stop{4};
    file_->close();
    if (OnNeedDisk) {
        bool c = true;
        OnNeedDisk(quint16(volume_), c);
        if (!c) {
            cont_ = false;
            throw Stop{0};
        }
    }
    const QString name = VolumeName(archive_, volume_);
    file_ = std::make_unique<QFile>(name);
    // Noted before the open, so that a backup stopped from here on removes this volume too.
    volumes_ << name;
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate)) throw Stop{4};
    io_ = file_.get();
}

// Writes one stretch of a file: magic, blocks and a zero length. It lowers remaining, and the
// caller repeats while something is left, each time on a new volume.
void TArquivoBackup::writeFileData(QFile& file, qint64& remaining, const QString& name) {
    writeRaw(kArMagic);
    written_ += 4;
    const int level = zlibLevel(CompressionLevel);
    const bool volumes = MaxSize > 0 && file_;
    while (remaining > 0) {
        // A block takes up to kChunk + 4 bytes, and the closing zero, the marker's length and the
        // marker take 24 more; the reserve of kChunk + 100 covers them.
        if (volumes && io_->pos() >= MaxSize - (kChunk + 100)) break;
        const qint64 n = file.read(in_.data(), qMin<qint64>(kChunk, remaining));
        if (n < 0) throw Stop{1};
        if (n == 0) {
            // The file ended before the size it had when listed: its entry ends here.
            remaining = 0;
            break;
        }
        remaining -= n;
        processed_ += n;
        z_stream zs{};
        // Each chunk is a complete zlib stream, so the reader can unpack or skip it without the
        // ones before.
        if (deflateInit(&zs, level) != Z_OK) throw Stop{6};
        zs.next_in = reinterpret_cast<Bytef*>(in_.data());
        zs.avail_in = uInt(n);
        zs.next_out = reinterpret_cast<Bytef*>(out_.data());
        zs.avail_out = uInt(kChunk);
        const int r = deflate(&zs, Z_FINISH);
        const qint64 packed = qint64(zs.total_out);
        deflateEnd(&zs);
        if (r == Z_STREAM_END) {
            writeInt(qint32(packed));
            writeRaw(QByteArray::fromRawData(out_.constData(), packed));
            written_ += 4 + packed;
        } else if (r == Z_OK || r == Z_BUF_ERROR) {
            // The packed form did not fit in one chunk, so the bytes go in as read. The negative
            // length tells the reader so: a full raw chunk is announced as -kChunk.
            writeInt(qint32(-n));
            writeRaw(QByteArray::fromRawData(in_.constData(), n));
            written_ += 4 + n;
        } else {
            throw Stop{6};
        }
        progress(name, processed_);
    }
    writeInt(0);
    if (remaining > 0) nextVolume();
}

// Returns true only when the run neither failed nor was stopped. Counters and volume state are
// reset first, as the object may have run before.
bool TArquivoBackup::Backup(const QStringList& specs, const QString& archive) {
    busy_ = true;
    error_ = 0;
    cont_ = true;
    filesDone_ = 0;
    total_ = processed_ = written_ = 0;
    archive_ = archive;
    volume_ = 1;
    volumes_.clear();
    io_ = nullptr;
    file_.reset();
    std::unique_ptr<QTemporaryFile> lista;
    const QStringList files = ExpandFileSpec(specs, archive);
    try {
        progress({}, 0);
        QByteArray texto;
        for (const QString& f : files) {
            const QFileInfo info(f);
            if (!info.isFile()) continue;
            // The sizes are summed beforehand because the header carries the total and progress is
            // measured against it.
            total_ += info.size();
            if (SaveFileID)
                texto += os::cp1252::encode(f) + '\t' + QByteArray::number(DosDateTime(info.lastModified())) +
                         '=' + QByteArray::number(info.size()) + "\r\n";
        }
        QStringList stored = files;
        // The list becomes the first entry, under the name kFileList, where ReadArchiveInfo looks
        // for it. It adds to total_ but not to fileCount_.
        if (SaveFileID) {
            lista = std::make_unique<QTemporaryFile>(os::OsServices::current().tempFolder() + "/FIDXXXXXX");
            if (!lista->open() || lista->write(texto) != texto.size() || !lista->flush()) throw Stop{7};
            lista->close();
            stored.prepend(lista->fileName());
            total_ += texto.size();
        }
        fileCount_ = int(files.size());

        if (archive == kStream) {
            io_ = OutputStream;
            if (!io_ || !io_->isWritable()) throw Stop{4};
        } else {
            file_ = std::make_unique<QFile>(archive);
            volumes_ << archive;
            if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate)) throw Stop{4};
            io_ = file_.get();
        }
        const QByteArray titulo = os::cp1252::encode(BackupTitle);
        writeInt(qint32(titulo.size()));
        writeRaw(titulo);
        writeInt(qint32(total_)); // the field keeps the low 32 bits
        writeInt(qint32(fileCount_));

        for (int i = 0; i < stored.size() && cont_; ++i) {
            const bool isList = SaveFileID && i == 0;
            const QFileInfo info(stored[i]);
            // A file gone since the listing gets no entry; one that is there but cannot be opened
            // stops the backup with code 1.
            if (!info.isFile()) continue;
            current_ = stored[i];
            const QByteArray nome = isList ? kFileList.toLatin1() : os::cp1252::encode(stored[i]);
            writeInt(qint32(nome.size()));
            writeRaw(nome);
            QFile in(stored[i]);
            if (!in.open(QIODevice::ReadOnly)) throw Stop{1};
            writeInt(qint32(DosDateTime(info.lastModified())));
            qint64 remaining = in.size();
            // The body runs at least once, so an empty file also gets the magic and zero length
            // that readFileData expects.
            do {
                writeFileData(in, remaining, stored[i]);
            } while (remaining > 0);
            if (!isList) ++filesDone_;
        }
        writeInt(0);
        if (file_) {
            if (!file_->flush()) throw Stop{4};
            file_->close();
            // A write error can surface as late as close, so the state is tested once more.
            if (file_->error() != QFileDevice::NoError) throw Stop{4};
        }
    } catch (const Stop& s) {
        // Errors clear cont_ as well, so the removal of volumes below covers failure and
        // cancellation alike.
        cont_ = false;
        error_ = s.code;
    }
    if (file_) file_->close();
    file_.reset();
    io_ = nullptr;
    // A stopped backup leaves no volume that would read as an archive.
    if (!cont_)
        for (const QString& v : volumes_)
            QFile::remove(v);
    lista.reset();
    current_.clear();
    if (OnProgress) {
        bool c = true;
        OnProgress({}, 100, c);
    }
    busy_ = false;
    ReportError(error_);
    return cont_ && error_ == 0;
}

// ---- Restore ----

// `inEntry`: inside the data of an entry being restored, where a short read is error 1; anywhere
// else the archive is damaged and the caller is told by an exception.
QByteArray TArquivoBackup::readRaw(qint64 n, bool inEntry) {
    QByteArray b = io_->read(n);
    if (b.size() != n) {
        if (inEntry) throw Stop{1};
        throw EArquivoBackup(kArInvalido);
    }
    return b;
}

qint32 TArquivoBackup::readInt(bool inEntry) {
    return qFromLittleEndian<qint32>(readRaw(4, inEntry).constData());
}

// Ausente covers a missing file and a null InputStream, Falhou a file that exists but does not
// open. Restore returns false for the first and throws for the second.
TArquivoBackup::Abertura TArquivoBackup::openArchive(const QString& archive) {
    file_.reset();
    io_ = nullptr;
    if (archive == kStream) {
        io_ = InputStream;
        return io_ ? Abertura::Aberto : Abertura::Ausente;
    }
    if (!QFileInfo(archive).isFile()) return Abertura::Ausente;
    file_ = std::make_unique<QFile>(archive);
    if (!file_->open(QIODevice::ReadOnly)) {
        file_.reset();
        return Abertura::Falhou;
    }
    io_ = file_.get();
    return Abertura::Aberto;
}

QString TArquivoBackup::readHeader() {
    const qint32 len = readInt(false);
    if (len < 0 || len > kArMaxNome) throw EArquivoBackup(kArInvalido);
    const QString titulo = os::cp1252::decode(readRaw(len, false));
    // The cast undoes the sign of the 32-bit field: 3000000000 is stored as -1294967296 and comes
    // back as 3000000000.
    total_ = quint32(readInt(false));
    fileCount_ = readInt(false);
    return titulo;
}

// Reads one stretch up to its zero length. With a null target the data is skipped, which still has
// to happen for declined files, since it brings io_ to the next entry.
void TArquivoBackup::readFileData(QIODevice* target, const QString& targetName) {
    const bool inEntry = target != nullptr;
    if (readRaw(4, inEntry) != kArMagic) {
        if (inEntry) throw Stop{1};
        throw EArquivoBackup(kArInvalido);
    }
    // Files count towards progress; the QBuffer that ReadArchiveInfo passes does not.
    const bool toFile = qobject_cast<QFileDevice*>(target) != nullptr;
    while (cont_) {
        const qint64 n = readInt(inEntry);
        if (n == 0) break;
        // Tested before reading, as out_ holds just one chunk. n is 64 bits wide, so -n cannot
        // overflow even for the lowest 32-bit value.
        if (n > kChunk || -n > kChunk) throw EArquivoBackup(kArInvalido);
        if (!target) {
            if (io_->skip(qAbs(n)) != qAbs(n)) throw EArquivoBackup(kArInvalido);
            QCoreApplication::processEvents();
            continue;
        }
        const QByteArray data = readRaw(qAbs(n), inEntry);
        qint64 size = -n;
        if (n > 0) {
            z_stream zs{};
            if (inflateInit(&zs) != Z_OK) throw Stop{6};
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
            zs.avail_in = uInt(n);
            zs.next_out = reinterpret_cast<Bytef*>(out_.data());
            zs.avail_out = uInt(kChunk);
            const int r = inflate(&zs, Z_FINISH);
            size = qint64(zs.total_out);
            inflateEnd(&zs);
            // Data that would unpack to more than kChunk also ends here, because inflate cannot
            // finish within out_.
            if (r != Z_STREAM_END) throw Stop{6};
            if (target->write(out_.constData(), size) != size) throw Stop{1};
        } else if (target->write(data) != size) {
            throw Stop{1};
        }
        if (toFile) {
            processed_ += size;
            progress(targetName, processed_);
        } else {
            QCoreApplication::processEvents();
        }
    }
}

void TArquivoBackup::switchVolume(const QString& marker) {
    bool ok = false;
    // The digits follow the 13 characters of the marker: 002 leads to volume 2.
    const QString digits = marker.mid(13, 3);
    const int number = digits.toInt(&ok);
    if (!ok || digits.size() != 3 || !file_) throw EArquivoBackup(kArInvalido);
    file_->close();
    const QString name = VolumeName(archive_, number);
    // A volume already in place is opened without asking; otherwise the question repeats until the
    // file appears or is declined.
    while (!QFileInfo(name).isFile()) {
        if (!askDisk(number)) {
            cont_ = false;
            throw Stop{0};
        }
    }
    file_ = std::make_unique<QFile>(name);
    if (!file_->open(QIODevice::ReadOnly)) throw EArquivoBackup(kArIlegivel);
    io_ = file_.get();
}

// Puts a whole entry in place; without an open file it does nothing. OnFileRestored runs before
// commit, while the target still has its former content. The flush comes before the date, since a
// later write would change the time again.
void TArquivoBackup::finish(Pending& p) {
    if (!p.file) return;
    if (OnFileRestored) OnFileRestored(p.target, *p.file);
    if (!p.file->flush()) throw Stop{1};
    const QDateTime date = FromDosDateTime(p.date);
    if (date.isValid()) p.file->setFileTime(date, QFileDevice::FileModificationTime);
    if (!p.file->commit()) throw Stop{1};
    p.file.reset();
}

bool TArquivoBackup::Restore(const QString& archive, const QString& folder) {
    QString pasta = folder;
    if (!pasta.isEmpty() && !pasta.endsWith('/')) pasta += '/';
    archive_ = archive;
    const Abertura aberto = openArchive(archive);
    if (aberto == Abertura::Ausente) return false;
    if (aberto == Abertura::Falhou) throw EArquivoBackup(kArIlegivel);
    error_ = 0;
    filesDone_ = 0;
    cont_ = true;
    busy_ = true;
    Pending pend;
    // Declared after pend and so destroyed before it, while the lambda can still use it. It also
    // runs when an exception leaves Restore.
    ArFim fim{[this, &pend] {
        pend.file.reset(); // an entry not whole leaves its target as it was
        if (file_) file_->close();
        file_.reset();
        io_ = nullptr;
        current_.clear();
        busy_ = false;
    }};
    try {
        readHeader();
    } catch (const EArquivoBackup&) {
        throw EArquivoBackup(kArIlegivel);
    }
    processed_ = 0;
    try {
        while (cont_) {
            const qint32 n = readInt(false);
            if (n == 0) break;
            if (n < 0 || n > kArMaxNome) throw EArquivoBackup(kArInvalido);
            const QByteArray raw = readRaw(n, false);
            // The data after a marker belongs to the entry before it; if that one was declined,
            // pend.file is null and the rest is skipped too.
            if (raw.startsWith(kArMarker)) {
                switchVolume(os::cp1252::decode(raw));
                readFileData(pend.file.get(), pend.target);
                continue;
            }
            // Only a new name shows that the previous entry does not continue on another volume,
            // so it is completed here and not right after its data.
            finish(pend);
            const QString nome = os::cp1252::decode(raw);
            const quint32 data = quint32(readInt(false));
            if (nome == kFileList) {
                readFileData(nullptr, {});
                continue;
            }
            const QString alvo = RestoreTarget(nome, pasta, RestoreFullPath);
            const QFileInfo info(alvo);
            // A missing file gets the 1980 stamp, which does no harm because DecideRestore tests
            // exists as well.
            bool restaura = DecideRestore(RestoreMode, info.exists(), DosDateTime(info.lastModified()), data);
            if (OnRestoreFile) OnRestoreFile(alvo, qint32(data), restaura);
            // An entry whose folder cannot be made is passed over like a declined one, and the
            // restore goes on.
            if (restaura && QDir().mkpath(info.absolutePath()) && QFileInfo(info.absolutePath()).isDir()) {
                current_ = alvo;
                pend.target = alvo;
                pend.date = data;
                pend.file = std::make_unique<QSaveFile>(alvo);
                if (!pend.file->open(QIODevice::WriteOnly)) throw Stop{1};
                readFileData(pend.file.get(), alvo);
                ++filesDone_;
            } else {
                readFileData(nullptr, {});
            }
        }
        // The last entry has no following name to complete it.
        if (cont_) finish(pend);
    } catch (const Stop& s) {
        cont_ = false;
        error_ = s.code;
    }
    // Skipped entries do not add to processed_, so the closing 100 is sent on its own.
    if (OnProgress) {
        bool c = true;
        OnProgress({}, 100, c);
    }
    ReportError(error_);
    return cont_ && error_ == 0;
}

// ---- Information ----

bool TArquivoBackup::ReadArchiveInfo(const QString& archive, QStringList* list, QString& title) {
    title.clear();
    total_ = 0;
    fileCount_ = 0;
    filesDone_ = 0;
    if (list) list->clear();
    const Abertura aberto = openArchive(archive);
    if (aberto == Abertura::Ausente) return false;
    if (aberto == Abertura::Falhou) {
        ReportError(3);
        return false;
    }
    const bool contAntes = cont_;
    // readFileData loops only while cont_ is set, and a stopped run leaves it false. The former
    // value returns afterwards.
    cont_ = true;
    bool ok = true;
    try {
        title = readHeader();
        const qint32 n = readInt(false);
        // The list is looked for only in the first entry. An archive without one still succeeds,
        // with its title and an empty list.
        if (n > 0 && n <= kArMaxNome && list) {
            if (readRaw(n, false) == kFileList.toLatin1()) {
                readInt(false);
                QBuffer texto;
                texto.open(QIODevice::WriteOnly);
                readFileData(&texto, {});
                const QString lines = os::cp1252::decode(texto.data());
                *list = lines.split(QRegularExpression("\r?\n"));
                // Each line ends in a break, so the split leaves one empty item at the end.
                if (!list->isEmpty() && list->constLast().isEmpty()) list->removeLast();
            }
        }
    } catch (const EArquivoBackup&) {
        ok = false;
    } catch (const Stop&) {
        ok = false;
    }
    cont_ = contAntes;
    if (file_) file_->close();
    file_.reset();
    io_ = nullptr;
    if (!ok) {
        if (list) list->clear();
        ReportError(5);
    }
    return ok;
}
