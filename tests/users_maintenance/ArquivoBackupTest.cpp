/*
 * Checks the backup archiver against its file format, byte by byte, and through full round trips.
 * The helpers build expected archives by hand and walk real ones chunk by chunk, so that the tests
 * can compare, locate and damage exact positions. A shared fixture gives each test a temporary
 * folder, an archiver whose errors are collected as text, and a prompter with scripted answers.
 * From there the tests cover chunk compression, volumes, file specifications, restore rules,
 * damaged input, failures, streams and dates.
 */
#include "ArquivoBackupU.h"
#include "Cp1252.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>
#include <algorithm>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Archive bytes written by hand from the format's tables.
struct ArBytes {
    QByteArray b;
    // Appends four bytes, lowest first whatever the host's order, and returns the same object, so
    // that a record can be written as one chain in the order of its fields.
    ArBytes& i32(qint32 v) {
        char x[4];
        qToLittleEndian(v, x);
        b.append(x, 4);
        return *this;
    }
    ArBytes& raw(const QByteArray& r) {
        b += r;
        return *this;
    }
    // A length and the text in Windows-1252.
    ArBytes& text(const QString& t) {
        // The length counts encoded bytes, not UTF-8 ones: "olá" takes 3 here and would take 4 in
        // UTF-8.
        const QByteArray e = os::cp1252::encode(t);
        return i32(qint32(e.size())).raw(e);
    }
    // The explicit size keeps the zero byte that ends the magic; a plain literal would stop before
    // it.
    ArBytes& magic() { return raw(QByteArray("EC2\0", 4)); }
    // One chunk: its length (negative for raw bytes) and its bytes.
    ArBytes& chunk(const QByteArray& bytes, bool rawBytes = false) {
        // The sign tells the reader how to take the bytes: "xyz" stored raw is written with length
        // -3, a zlib stream of 14 bytes with 14.
        return i32(rawBytes ? -qint32(bytes.size()) : qint32(bytes.size())).raw(bytes);
    }
};

// Adler-32 of the data, with the running sum in the low half and the sum of those sums in the high
// half. For "abc" the low half goes 98, 196, 295 and the high half 98, 294, 589, which gives
// 0x024D0127; empty data gives 1.
quint32 arAdler(const QByteArray& data) {
    quint32 a = 1, s = 0;
    for (const char c : data) {
        a = (a + quint8(c)) % 65521;
        s = (s + a) % 65521;
    }
    return s << 16 | a;
}

// The zlib stream of a short input at level 0: header 78 01, one final stored block, Adler-32.
QByteArray arStored(const QByteArray& data) {
    QByteArray z("\x78\x01\x01", 3);
    // A stored block holds its length in 16 bits, so the input must stay within 65535 bytes.
    const quint16 len = quint16(data.size());
    char x[4];
    qToLittleEndian(len, x);
    // The block's length is followed by its complement, both little-endian, while the checksum at
    // the end is big-endian. With the three leading bytes this adds 11 to the data, so "abc"
    // becomes 14 bytes.
    qToLittleEndian(quint16(~len), x + 2);
    z.append(x, 4);
    z += data;
    qToBigEndian(arAdler(data), x);
    z.append(x, 4);
    return z;
}

// The fixed seed gives the same bytes on each run, so the chunk forms and offsets that the tests
// rely on do not change.
QByteArray arRandom(qsizetype n, quint32 seed) {
    QRandomGenerator g(seed);
    QByteArray b(n, '\0');
    for (auto& c : b)
        c = char(g.bounded(256));
    return b;
}

QByteArray arRead(const QString& file) {
    QFile f(file);
    // A file that cannot be opened reads as empty, which fails a comparison with any content that
    // is not empty itself.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kArMsgInvalido = "Tipo de arquivo inválido.";

// One chunk of a block as read back: its length field and its bytes.
struct ArChunk {
    qint32 n;
    qint64 offset; // of the length field
};

// Reads a block at `pos` (its magic); returns its chunks and leaves `pos` after its end.
std::vector<ArChunk> arBlock(const QByteArray& a, qint64& pos) {
    std::vector<ArChunk> out;
    EXPECT_EQ(a.mid(pos, 4), QByteArray("EC2\0", 4)) << "at " << pos;
    pos += 4;
    for (;;) {
        // The position must stand on a length field inside a complete block. A length of zero ends
        // the block and is stepped over as well.
        const qint32 n = qFromLittleEndian<qint32>(a.constData() + pos);
        if (n == 0) {
            pos += 4;
            return out;
        }
        out.push_back({n, pos});
        // Raw chunks have a negative length, so the step takes the absolute value: -16384 moves
        // the position on by 16388, its own four bytes included.
        pos += 4 + qAbs(n);
    }
}

} // namespace

// Shared setup for the archive tests. Errors arrive in `erros` as the code, a space and the text,
// so one comparison checks both; a test that provokes several failures clears the list between
// them.
class ArArquivoTest : public ::testing::Test {
protected:
    void SetUp() override {
        arq.OnError = [this](int code, const QString& text) {
            erros << QString("%1 %2").arg(code).arg(text);
        };
        QDir().mkpath(dir.file("src"));
    }
    QString write(const QString& relative, const QByteArray& bytes, const QDateTime& when = kQuando) {
        const QString path = dir.file(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        // The time is set through a second handle, after the first has written and closed, because
        // a later write would move the modification time to the present.
        QFile g(path);
        EXPECT_TRUE(g.open(QIODevice::ReadWrite));
        g.setFileTime(when, QFileDevice::FileModificationTime);
        g.close();
        return path;
    }
    // Archives `files` with the given level into `archive` and restores it into a new folder; every
    // file must come back equal.
    void roundTrip(const QStringList& files, const QString& archive) {
        ASSERT_TRUE(arq.Backup(files, archive)) << erros.join("; ").toStdString();
        // Files are looked up in the target by their bare names, so two files of one call must not
        // share a name.
        const QString alvo = dir.file("rest");
        ASSERT_TRUE(arq.Restore(archive, alvo)) << erros.join("; ").toStdString();
        for (const QString& f : files)
            EXPECT_EQ(arRead(alvo + "/" + QFileInfo(f).fileName()), arRead(f)) << f.toStdString();
    }

    // The seconds are even because a DOS time counts in steps of two; an odd value would not come
    // back equal after a restore.
    static inline const QDateTime kQuando{QDate(2026, 12, 10), QTime(14, 35, 8)};
    TempDir dir;
    TArquivoBackup arq;
    QStringList erros;
    ScriptedPrompter prompter;
};

TEST_F(ArArquivoTest, TinyArchiveIsByteForByteTheFormat) {
    const QString a = write("src/olá 'aspas' \"x\".txt", "abc");
    const QString b = write("src/vazio.dat", {});
    arq.BackupTitle = "Título da cópia";
    arq.SaveFileID = true;
    arq.CompressionLevel = TNivelCompressao::clNone;
    const QString archive = dir.file("tiny.bkp");
    const QDateTime antes = QDateTime::currentDateTime();
    ASSERT_TRUE(arq.Backup({a, b}, archive));
    EXPECT_TRUE(erros.isEmpty());
    const QByteArray got = arRead(archive);

    const quint32 dos = TArquivoBackup::DosDateTime(kQuando);
    // The date fills the high half and the time the low one. The year counts from 1980, so 2026 is
    // 46, and the seconds are halved, so 8 is stored as 4.
    EXPECT_EQ(dos, quint32((2026 - 1980) << 9 | 12 << 5 | 10) << 16 | (14 << 11 | 35 << 5 | 4));
    const QByteArray lista = os::cp1252::encode(a) + "\t" + QByteArray::number(dos) + "=3\r\n" +
                             os::cp1252::encode(b) + "\t" + QByteArray::number(dos) + "=0\r\n";
    // The title, total and count, then the list's name.
    const qint64 listDate = 4 + os::cp1252::encode(arq.BackupTitle).size() + 4 + 4 + 4 + 9;
    // The expected archive is built field by field. The file list's date depends on the clock, so
    // it is taken from the real archive at its offset, here 4 + 15 + 4 + 4 + 4 + 9 = 40, and
    // checked on its own further down.
    ArBytes e;
    // The total includes the size of the file list, but the count of 2 does not include the list
    // as a file.
    e.text("Título da cópia").i32(qint32(3 + lista.size())).i32(2);
    e.text("FILE:LIST").i32(qFromLittleEndian<qint32>(got.constData() + listDate));
    e.magic().chunk(arStored(lista)).i32(0);
    e.text(a).i32(qint32(dos)).magic().chunk(arStored("abc")).i32(0);
    // An empty file has no chunk: the magic is followed at once by the zero that ends the block.
    e.text(b).i32(qint32(dos)).magic().i32(0);
    // A zero where the next name's length would stand ends the archive.
    e.i32(0);
    EXPECT_EQ(got.toHex(' '), e.b.toHex(' '));
    EXPECT_TRUE(got.contains("ol\xE1 'aspas' \"x\".txt"));
    // The file list's date is the time it was written.
    const QDateTime listada =
        TArquivoBackup::FromDosDateTime(qFromLittleEndian<quint32>(got.constData() + listDate));
    // The tolerance of three seconds covers the two-second step of DOS times and the moment
    // between taking the clock and writing the list.
    EXPECT_LE(qAbs(listada.secsTo(antes)), 3);

    EXPECT_EQ(arq.FilesDone(), 2);
    EXPECT_EQ(arq.TotalSize(), 3 + lista.size());
    // Bytes written: three magics, and 4 plus the size of each chunk.
    const qint64 written = 12 + 4 + arStored(lista).size() + 4 + arStored("abc").size();
    EXPECT_EQ(arq.BytesWritten(), written);
    EXPECT_EQ(arq.CompressionRate(), 100 - TArquivoBackup::Percent(written, 3 + lista.size()));

    QStringList linhas;
    QString titulo;
    ASSERT_TRUE(arq.ReadArchiveInfo(archive, &linhas, titulo));
    EXPECT_EQ(titulo, "Título da cópia");
    EXPECT_EQ(linhas,
              (QStringList{a + "\t" + QString::number(dos) + "=3", b + "\t" + QString::number(dos) + "=0"}));
    EXPECT_EQ(arq.FileCount(), 2);
    EXPECT_EQ(arq.TotalSize(), 3 + lista.size());

    // Back into another folder with their names, contents and dates; the list is not restored.
    ASSERT_TRUE(arq.Restore(archive, dir.file("rest")));
    EXPECT_EQ(QDir(dir.file("rest")).entryList(QDir::Files, QDir::Name),
              (QStringList{"olá 'aspas' \"x\".txt", "vazio.dat"}));
    EXPECT_EQ(arRead(dir.file("rest/olá 'aspas' \"x\".txt")), "abc");
    EXPECT_EQ(QFileInfo(dir.file("rest/vazio.dat")).size(), 0);
    EXPECT_EQ(QFileInfo(dir.file("rest/vazio.dat")).lastModified(), kQuando);
    EXPECT_EQ(arq.FilesDone(), 2);
}

TEST_F(ArArquivoTest, ChunksAreRawWhenTheyDoNotShrinkIntoTheirBuffer) {
    // Data is cut into pieces of 16384 bytes, and a piece is stored raw when its zlib stream does
    // not fit a buffer of that size, not merely when it grows. At level none the first 16384 bytes
    // need 16395 and go raw, while the remaining 10 need 21 and stay zlib. The 100 random bytes
    // stay zlib for the same reason, and 40000 bytes make pieces of 16384, 16384 and 7232.
    const struct {
        TNivelCompressao level;
        QByteArray data;
        std::vector<bool> raw; // per chunk
    } cases[] = {
        {TNivelCompressao::clNone, arRandom(16384 + 10, 1), {true, false}},
        {TNivelCompressao::clMax, arRandom(16384, 2), {true}},
        {TNivelCompressao::clMax, arRandom(100, 3), {false}},
        {TNivelCompressao::clFastest, QByteArray(40000, 'z'), {false, false, false}},
        {TNivelCompressao::clDefault, QByteArray(16384, '\0'), {false}},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i);
        arq.CompressionLevel = c.level;
        const QString f = write(QString("src/f%1").arg(i), c.data);
        const QString archive = dir.file(QString("c%1.bkp").arg(i++));
        roundTrip({f}, archive);
        const QByteArray a = arRead(archive);
        // Skips the title's length, the empty title, the total, the count, the name's length, the
        // name and the date, to reach the magic of the file's block. No file list comes before it
        // here.
        qint64 pos = 4 + 0 + 4 + 4 + 4 + f.toUtf8().size() + 4;
        const auto chunks = arBlock(a, pos);
        ASSERT_EQ(chunks.size(), c.raw.size());
        for (size_t k = 0; k < chunks.size(); ++k) {
            EXPECT_EQ(chunks[k].n < 0, bool(c.raw[k])) << k;
            EXPECT_LE(qAbs(chunks[k].n), 16384);
        }
        EXPECT_EQ(qFromLittleEndian<qint32>(a.constData() + pos), 0); // end of archive
        EXPECT_EQ(pos + 4, a.size());
    }
    // Incompressible bytes cost more than they hold.
    arq.CompressionLevel = TNivelCompressao::clMax;
    ASSERT_TRUE(arq.Backup({write("src/r", arRandom(20000, 9))}, dir.file("r.bkp")));
    EXPECT_GT(arq.BytesWritten(), arq.TotalSize());
    EXPECT_LE(arq.CompressionRate(), 0);
}

TEST_F(ArArquivoTest, VolumesSwitchBeforeTheChunkPastTheLimitAndReadBack) {
    // Random bytes do not compress, so 3000000 of them overflow two volumes of 1400000 and need a
    // third.
    const QByteArray data = arRandom(3000000, 7);
    const QString f = write("src/base.gdb", data);
    arq.MaxSize = 1400000;
    arq.CompressionLevel = TNivelCompressao::clFastest;
    arq.SaveFileID = true;
    QList<int> discos;
    arq.OnNeedDisk = [&](quint16 disk, bool&) { discos << disk; };
    const QString archive = dir.file("x.bkp");
    ASSERT_TRUE(arq.Backup({f}, archive));
    // The first volume is opened without asking; a request is made from the second on.
    EXPECT_EQ(discos, (QList<int>{2, 3}));
    EXPECT_TRUE(QFileInfo::exists(dir.file("x.002")));
    EXPECT_TRUE(QFileInfo::exists(dir.file("x.003")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("x.004")));

    const QByteArray v1 = arRead(archive);
    // Header, the file list entry, then the file's first block.
    qint64 pos = 4 + 4 + 4;
    // Steps over the file list's name length, its nine-letter name and its date, up to the block's
    // magic.
    pos += 4 + 9 + 4;
    arBlock(v1, pos);
    pos += 4 + f.toUtf8().size() + 4;
    const auto chunks = arBlock(v1, pos);
    ASSERT_FALSE(chunks.empty());
    const qint64 lastStart = chunks.back().offset;
    const qint64 endOfBlock = pos - 4;
    // No chunk starts at or past 1383516, which is 16484 bytes short of the limit. A full chunk
    // begun one byte earlier ends at 1399903; the closing zero and the 20 bytes of the switch
    // bring the volume to 1399927, still within 1400000.
    EXPECT_LT(lastStart, 1383516);
    EXPECT_GE(endOfBlock, 1383516);
    // The volume switch: length 16, "Próximo:DISCO" with ó as F3, and 002.
    EXPECT_EQ(v1.mid(pos), ArBytes().i32(16).raw("Pr\xF3ximo:DISCO002").b);
    const QByteArray v2 = arRead(dir.file("x.002"));
    EXPECT_TRUE(v2.startsWith(QByteArray("EC2\0", 4)));
    EXPECT_LE(v2.size(), 1400000);

    // Restored whole from the three volumes; the list names the file with its size.
    ASSERT_TRUE(arq.Restore(archive, dir.file("rest")));
    EXPECT_EQ(arRead(dir.file("rest/base.gdb")), data);
    QStringList linhas;
    QString titulo;
    ASSERT_TRUE(arq.ReadArchiveInfo(archive, &linhas, titulo));
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_TRUE(linhas[0].endsWith("=3000000"));

    // A missing volume is asked for until it is there; the disk's number comes without zeros.
    ASSERT_TRUE(QFile::rename(dir.file("x.003"), dir.file("guardado")));
    discos.clear();
    arq.OnNeedDisk = [&](quint16 disk, bool&) {
        discos << disk;
        // The volume comes back during the second request, so the expected pair of 3s shows that
        // the file is looked for again after each answer.
        if (discos.size() == 2) QFile::rename(dir.file("guardado"), dir.file("x.003"));
    };
    // Without this the comparison below could pass on the copy left by the earlier restore.
    QFile::remove(dir.file("rest/base.gdb"));
    ASSERT_TRUE(arq.Restore(archive, dir.file("rest")));
    EXPECT_EQ(discos, (QList<int>{3, 3}));
    EXPECT_EQ(arRead(dir.file("rest/base.gdb")), data);

    // Cancel at the prompter's disk message: nothing restored over the file that was there.
    ASSERT_TRUE(QFile::rename(dir.file("x.002"), dir.file("guardado")));
    // With no handler set, the request for a disk goes to the prompter. The first answer is OK
    // with the volume still absent, so the same question must come again.
    arq.OnNeedDisk = nullptr;
    write("rest/base.gdb", "anterior");
    prompter.expect("Por favor, insira o disco 2 e click em OK para continuar.", "OK")
        .expect("Por favor, insira o disco 2 e click em OK para continuar.", "Cancel");
    EXPECT_FALSE(arq.Restore(archive, dir.file("rest")));
    // Cancelling is the user's choice and is not reported as an error.
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_EQ(arRead(dir.file("rest/base.gdb")), "anterior");
    // Hidden files are listed too, so a temporary file left by the cancelled restore would show up
    // here.
    EXPECT_EQ(QDir(dir.file("rest")).entryList(QDir::Files | QDir::Hidden), QStringList{"base.gdb"});
}

TEST_F(ArArquivoTest, SpecificationsExpandSubfoldersFirstEachFileOnce) {
    const QString raiz = dir.file("dados");
    write("dados/a.gdb", "1");
    write("dados/b.txt", "2");
    write("dados/.oculto.gdb", "3");
    write("dados/sub/c.gdb", "4");
    write("dados/sub/fundo/d.gdb", "5");
    write("dados/.git/e.gdb", "6");
    write("dados/saida.gdb", "7");
    // The "/s" suffix takes in subfolders, deepest first. Hidden files match, but the hidden
    // folder .git is not entered. The output file is left out, and files matched again by the
    // later specifications are not repeated.
    const QStringList esperado{raiz + "/sub/fundo/d.gdb", raiz + "/sub/c.gdb", raiz + "/.oculto.gdb",
                               raiz + "/a.gdb"};
    EXPECT_EQ(arq.ExpandFileSpec({raiz + "/*.gdb /s", raiz + "/*.gdb", raiz + "/a.gdb"}, raiz + "/saida.gdb"),
              esperado);
    // With another output name, saida.gdb is a file like the others and is included.
    EXPECT_EQ(arq.ExpandFileSpec({raiz + "/*.gdb"}, dir.file("outro.bkp")),
              (QStringList{raiz + "/.oculto.gdb", raiz + "/a.gdb", raiz + "/saida.gdb"}));
    // A plain name that does not exist is dropped without an error.
    EXPECT_EQ(arq.ExpandFileSpec({raiz + "/b.txt", raiz + "/nada.txt"}, {}), QStringList{raiz + "/b.txt"});

    // Archived into the folder it archives: never itself, each file once.
    arq.CompressionLevel = TNivelCompressao::clNone;
    ASSERT_TRUE(arq.Backup({raiz + "/*.gdb /s", raiz + "/*.gdb"}, raiz + "/saida.gdb"));
    EXPECT_EQ(arq.FilesDone(), 4);
    ASSERT_TRUE(arq.Restore(raiz + "/saida.gdb", dir.file("rest")));
    EXPECT_EQ(QDir(dir.file("rest")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{".oculto.gdb", "a.gdb", "c.gdb", "d.gdb"}));
}

TEST_F(ArArquivoTest, RestoreTargetsAndModes) {
    // With the full path, the stored folders are rebuilt under the target and a drive letter is
    // dropped; without it, the bare name is used. An empty folder means the stored path itself. A
    // backslash separates folders in a path with a drive, but in one that starts with "/" it
    // belongs to the name, as the last row shows.
    const struct {
        QString stored, folder;
        bool fullPath;
        QString target;
    } alvos[] = {
        {"c:\\dados\\base.gdb", "/rest/", false, "/rest/base.gdb"},
        {"c:\\dados\\base.gdb", "/rest/", true, "/rest/dados/base.gdb"},
        {"C:\\Dados\\Base.GDB", "/rest", true, "/rest/Dados/Base.GDB"},
        {"/home/Oficina/Base.gdb", "/rest/", false, "/rest/Base.gdb"},
        {"/home/Oficina/Base.gdb", "/rest/", true, "/rest/home/Oficina/Base.gdb"},
        {"/home/Oficina/Base.gdb", "", false, "/home/Oficina/Base.gdb"},
        {"/home/o/a\\b.txt", "/rest/", false, "/rest/a\\b.txt"},
    };
    for (const auto& c : alvos)
        EXPECT_EQ(TArquivoBackup::RestoreTarget(c.stored, c.folder, c.fullPath), c.target)
            << c.stored.toStdString();

    // A path with ".." is refused rather than resolved, even when a target folder is given.
    // Without a folder, a drive path or a relative one has no place to go here and is refused as
    // well.
    const struct {
        QString stored, folder, message;
    } recusas[] = {
        {"c:\\dados\\base.gdb", "",
         "Este arquivo guarda caminhos do Windows: use a opção Outro Local (Recomendado)!"},
        {"/home/../etc/passwd", "", kArMsgInvalido},
        {"c:\\dados\\..\\..\\x", "/rest/", kArMsgInvalido},
        {"../x", "/rest/", kArMsgInvalido},
        {"relativo.txt", "", kArMsgInvalido},
    };
    for (const auto& c : recusas) {
        try {
            TArquivoBackup::RestoreTarget(c.stored, c.folder, true);
            ADD_FAILURE() << "accepted " << c.stored.toStdString();
        } catch (const EArquivoBackup& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }

    using M = TModoRestauracao;
    // The columns describe the file on disk against the archived one: "older" passes 100 for the
    // disk and 200 for the archive. Equal dates do not count as newer, so rmNewer and
    // rmExistingNewer leave such a file alone; they differ when the file is missing, which rmNewer
    // restores.
    const quint32 velho = 100, novo = 200;
    const struct {
        M mode;
        bool missing, older, same, newer;
    } modos[] = {
        {M::rmAll, true, true, true, true},
        {M::rmNoOverwrite, true, false, false, false},
        {M::rmNewer, true, true, false, false},
        {M::rmExisting, false, true, true, true},
        {M::rmExistingNewer, false, true, false, false},
    };
    for (const auto& m : modos) {
        SCOPED_TRACE(int(m.mode));
        EXPECT_EQ(TArquivoBackup::DecideRestore(m.mode, false, 0, novo), m.missing);
        EXPECT_EQ(TArquivoBackup::DecideRestore(m.mode, true, velho, novo), m.older);
        EXPECT_EQ(TArquivoBackup::DecideRestore(m.mode, true, novo, novo), m.same);
        EXPECT_EQ(TArquivoBackup::DecideRestore(m.mode, true, novo, velho), m.newer);
    }
}

TEST_F(ArArquivoTest, WindowsNamesOfOtherCopiesRestoreIntoAFolder) {
    // An archive as another copy writes it: lower-case Windows paths, no file list.
    const QString archive = dir.file("win.bkp");
    const quint32 dos = TArquivoBackup::DosDateTime(kQuando);
    ArBytes a;
    // The total of 5 is the 2 bytes of "12" and the 3 of "xyz"; there is no file list to add to
    // it.
    a.text("Cópia").i32(5).i32(2);
    a.text("c:\\dados\\ação.txt").i32(qint32(dos)).magic().chunk(arStored("12")).i32(0);
    // This chunk is written raw, with a negative length, so the archive mixes both forms.
    a.text("c:\\dados\\sub\\b.txt").i32(qint32(dos)).magic().chunk("xyz", true).i32(0);
    a.i32(0);
    write("win.bkp", a.b);
    arq.RestoreFullPath = true;
    ASSERT_TRUE(arq.Restore(archive, dir.file("rest")));
    EXPECT_EQ(arRead(dir.file("rest/dados/ação.txt")), "12");
    EXPECT_EQ(arRead(dir.file("rest/dados/sub/b.txt")), "xyz");
    // The list starts with an entry, so finding it empty shows that the reader clears it even when
    // the archive has no file list.
    QStringList linhas{"x"};
    QString titulo;
    ASSERT_TRUE(arq.ReadArchiveInfo(archive, &linhas, titulo));
    EXPECT_EQ(titulo, "Cópia");
    EXPECT_TRUE(linhas.isEmpty());
    // Over the stored paths they are refused before anything is written.
    try {
        arq.Restore(archive, {});
        ADD_FAILURE() << "restored Windows paths";
    } catch (const EArquivoBackup& e) {
        EXPECT_TRUE(e.message().startsWith("Este arquivo guarda caminhos do Windows"));
    }
    // The exception must also leave the archiver ready for another run.
    EXPECT_FALSE(arq.Busy());
}

TEST_F(ArArquivoTest, DamagedArchivesRestoreNothingOverExistingFiles) {
    // The random part gives chunks that cannot shrink, and the run of one letter gives a last
    // chunk that is sure to be zlib. The 70000 bytes make five chunks, enough for the positions
    // used below.
    const QByteArray data = arRandom(40000, 5) + QByteArray(30000, 'a');
    const QString f = write("src/base.gdb", data);
    arq.SaveFileID = true;
    const QString archive = dir.file("bom.bkp");
    ASSERT_TRUE(arq.Backup({f}, archive));
    const QByteArray bom = arRead(archive);
    // Title length, total and count take 12 bytes, then come the list's name length, its name and
    // its date: its magic stands at 29.
    qint64 pos = 12 + 4 + 9 + 4;
    arBlock(bom, pos);
    const qint64 blocoArquivo = pos + 4 + f.toUtf8().size() + 4;
    qint64 p = blocoArquivo;
    const auto chunks = arBlock(bom, p);
    ASSERT_GE(chunks.size(), 4u);
    const qint64 zlibChunk = chunks.back().offset; // the run of 'a' compresses

    auto corrompe = [&](qint64 at, const QByteArray& bytes) {
        QByteArray c = bom;
        // Replaces as many bytes as it is given, so the archive keeps its size and the offsets
        // measured on the good one stay valid.
        c.replace(at, bytes.size(), bytes);
        return c;
    };
    // Damage met while a file's data is read returns false with a code; damage to the archive's
    // structure raises an exception. The first case cuts the third chunk after two good ones, when
    // part of the file has been read. The length of 16385 is one over the largest chunk. The last
    // case cuts inside the file's date, three bytes before its magic.
    const struct {
        const char* what;
        QByteArray archive;
        int error;      // when the restore returns false
        QString raised; // when it raises
    } cases[] = {
        {"truncated in the data", bom.left(chunks[2].offset + 100), 1, {}},
        {"damaged zlib chunk", corrompe(zlibChunk + 4 + 4, "\xFF\xFF\xFF\xFF"), 6, {}},
        {"bad magic of the file", corrompe(blocoArquivo, "EC3"), 1, {}},
        {"chunk too long", corrompe(chunks[1].offset, ArBytes().i32(16385).b), 0, kArMsgInvalido},
        {"bad magic of the list", corrompe(12 + 4 + 9 + 4, "XX2"), 0, kArMsgInvalido},
        {"truncated header", bom.left(6), 0, "Não é possível ler o arquivo."},
        {"truncated after the list", bom.left(blocoArquivo - 3), 0, kArMsgInvalido},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        erros.clear();
        write("dano.bkp", c.archive);
        // Puts the earlier content back for each case, so a file wrongly replaced in one cannot
        // hide in the next.
        write("rest/base.gdb", "anterior");
        if (c.raised.isEmpty()) {
            EXPECT_FALSE(arq.Restore(dir.file("dano.bkp"), dir.file("rest")));
            EXPECT_EQ(arq.LastError(), c.error);
            EXPECT_EQ(erros,
                      QStringList{QString("%1 %2").arg(c.error).arg(TArquivoBackup::ErrorText(c.error))});
        } else {
            try {
                arq.Restore(dir.file("dano.bkp"), dir.file("rest"));
                ADD_FAILURE() << "no exception";
            } catch (const EArquivoBackup& e) {
                EXPECT_EQ(e.message(), c.raised);
            }
        }
        EXPECT_FALSE(arq.Busy());
        EXPECT_EQ(arRead(dir.file("rest/base.gdb")), "anterior");
        // The listing includes hidden files, to catch a partly restored file left under another
        // name.
        EXPECT_EQ(QDir(dir.file("rest")).entryList(QDir::Files | QDir::Hidden), QStringList{"base.gdb"});
    }

    // The information reader reports a damaged list as an invalid file; a missing archive says nothing.
    erros.clear();
    write("dano.bkp", corrompe(12 + 4 + 9 + 4, "XX2"));
    QStringList linhas;
    QString titulo;
    EXPECT_FALSE(arq.ReadArchiveInfo(dir.file("dano.bkp"), &linhas, titulo));
    // The same damage raises an exception in Restore, but here it comes through the error handler
    // with code 5.
    EXPECT_EQ(erros, QStringList{"5 Tipo de arquivo inválido."});
    erros.clear();
    EXPECT_FALSE(arq.ReadArchiveInfo(dir.file("nenhum.bkp"), &linhas, titulo));
    EXPECT_FALSE(arq.Restore(dir.file("nenhum.bkp"), dir.file("rest")));
    EXPECT_TRUE(titulo.isEmpty());
    EXPECT_TRUE(erros.isEmpty());
}

TEST_F(ArArquivoTest, FailedBackupsReportTheirCodeAndLeaveNoArchive) {
    const QString f = write("src/a.txt", "abc");
    // The archive's folder does not exist, and the backup reports a write error instead of
    // creating it.
    EXPECT_FALSE(arq.Backup({f}, dir.file("nao/existe/a.bkp")));
    EXPECT_EQ(erros, QStringList{"4 Não é possível escrever para o arquivo."});

    // A handler that clears Continue stops the run without an error message.
    erros.clear();
    // Calls without a file name go on; the first one that names a file stops the run.
    arq.OnProgress = [](const QString& name, int, bool& cont) { cont = name.isEmpty(); };
    EXPECT_FALSE(arq.Backup({f}, dir.file("b.bkp")));
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.file("b.bkp")));
    EXPECT_FALSE(arq.Busy());
    arq.OnProgress = nullptr;

    const QString trancado = write("src/trancado.txt", "x");
    QFile::setPermissions(trancado, QFileDevice::Permissions());
    // Root can open a file that has no permissions, so the read failure cannot be provoked and the
    // rest is skipped.
    if (QFile(trancado).open(QIODevice::ReadOnly)) GTEST_SKIP() << "running as root";
    // The readable file comes first, so the archive has already been started when the second fails
    // and must be removed.
    EXPECT_FALSE(arq.Backup({f, trancado}, dir.file("a.bkp")));
    EXPECT_EQ(erros, QStringList{"1 Não é possível ler o arquivo."});
    EXPECT_FALSE(QFileInfo::exists(dir.file("a.bkp")));
}

TEST_F(ArArquivoTest, OwnerStreamsStandInForTheArchive) {
    const QByteArray data = QByteArray(50000, 'k') + arRandom(999, 4);
    const QString f = write("src/k.bin", data);
    QBuffer saida;
    saida.open(QIODevice::WriteOnly);
    arq.OutputStream = &saida;
    arq.BackupTitle = "Fluxo";
    QList<int> percentuais;
    arq.OnProgress = [&](const QString&, int p, bool&) { percentuais << p; };
    // The special name makes the archiver write to the stream set by the caller instead of a file.
    // The stream stays open afterwards, as its owner still has to read from it.
    ASSERT_TRUE(arq.Backup({f}, TArquivoBackup::kStream));
    EXPECT_TRUE(saida.isOpen());
    EXPECT_EQ(percentuais.first(), 0);
    EXPECT_EQ(percentuais.last(), 100);
    EXPECT_TRUE(std::is_sorted(percentuais.begin(), percentuais.end() - 1));

    QBuffer entrada;
    entrada.setData(saida.data());
    entrada.open(QIODevice::ReadOnly);
    arq.InputStream = &entrada;
    QString titulo;
    // A null list is accepted when the title is enough.
    ASSERT_TRUE(arq.ReadArchiveInfo(TArquivoBackup::kStream, nullptr, titulo));
    EXPECT_EQ(titulo, "Fluxo");
    // Reading the information moved the stream on, and the restore starts from its present
    // position, so it must be rewound.
    entrada.seek(0);
    QStringList vistos;
    // The handler receives the full target path, not the stored one, and its flag decides whether
    // the file is restored.
    arq.OnRestoreFile = [&](const QString& name, qint32, bool& restaura) {
        vistos << name;
        restaura = true;
    };
    ASSERT_TRUE(arq.Restore(TArquivoBackup::kStream, dir.file("rest")));
    EXPECT_EQ(vistos, QStringList{dir.file("rest") + "/k.bin"});
    EXPECT_EQ(arRead(dir.file("rest/k.bin")), data);
}

TEST_F(ArArquivoTest, RoundingAndDosDates) {
    // Halves go to the even neighbour: 1/2 gives 0, while 3/2 and 5/2 both give 2. A zero divisor
    // gives 0 instead of failing, and the last case needs more than 32 bits.
    const struct {
        qint64 n, d, q;
    } cases[] = {{1, 2, 0}, {3, 2, 2}, {5, 2, 2},
                 {7, 2, 4}, {2, 3, 1}, {1, 3, 0},
                 {0, 0, 0}, {5, 0, 0}, {4294967296LL * 100, 4294967296LL, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(TArquivoBackup::RoundDiv(c.n, c.d), c.q) << c.n << "/" << c.d;
    EXPECT_EQ(TArquivoBackup::Percent(3000000000LL, 6000000000LL), 50);
    // Before 1980 a DOS date cannot tell: the first day it knows.
    EXPECT_EQ(TArquivoBackup::DosDateTime(QDateTime(QDate(1975, 5, 1), QTime(8, 0))), quint32(0x00210000));
    // From 2044 on the year sets the top bit of the 32-bit value, so this date would come back
    // wrong if it were treated as signed. The even seconds let it return exactly.
    const QDateTime t(QDate(2099, 2, 28), QTime(23, 59, 58));
    EXPECT_EQ(TArquivoBackup::FromDosDateTime(TArquivoBackup::DosDateTime(t)), t);
    // Zero means month 0 and day 0, which is no date.
    EXPECT_FALSE(TArquivoBackup::FromDosDateTime(0).isValid());
    // The volume's number, padded to three digits, replaces the file's extension. A dot in a
    // folder's name is not taken for one, so "/a.b/x" gains an extension instead of losing part of
    // its path.
    EXPECT_EQ(TArquivoBackup::VolumeName("/a/x.bkp", 2), "/a/x.002");
    EXPECT_EQ(TArquivoBackup::VolumeName("/a.b/x", 13), "/a.b/x.013");
}
