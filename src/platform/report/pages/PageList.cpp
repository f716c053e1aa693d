/*
 * Writes a page list to a binary file and reads it back. The layout is a header with the file and
 * stream versions, the title, a table of distinct pictures, the pages with their items, and the
 * header's magic number again as an end mark. Items refer to pictures by their index in the table,
 * which is why the table precedes the pages. save and load must handle the same fields in the same
 * order and widths; load also accepts older versions and throws ReportError on data it cannot use.
 */
#include "PageList.h"

#include "ReportError.h"

#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QSaveFile>

#include <limits>

namespace report {
namespace {

// Fixes how Qt types such as QFont and QImage are encoded, whichever Qt the program runs with. The
// number is stored in the header so that load can decode a file written with an older setting.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;
// Counts above these limits are taken as corruption before a loop starts on them.
constexpr quint32 kMaxPages = 1000000;
constexpr quint32 kMaxImages = 1000000;

QString corruptMessage(const QString& path) {
    return QStringLiteral("O arquivo \"%1\" está corrompido ou incompleto.").arg(path);
}

} // namespace

void PageList::save(const QString& path) const {
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so an error
    // on the way leaves an existing report as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path));
    QDataStream out(&file);
    out.setVersion(kStreamVersion);
    out << kFileMagic << kFileVersion << static_cast<quint16>(kStreamVersion) << title_;

    // Pictures are kept once however many items show them.
    QHash<qint64, qint32> imageIndex;
    QList<QImage> images;
    for (const ReportPage& page : pages_)
        for (const DisplayItem& item : page.items)
            if (!item.image().isNull() && !imageIndex.contains(item.image().cacheKey())) {
                // The index is the list size before the append: the first picture gets 0, the next
                // 1. Copies of a QImage that share their pixels have one cacheKey, while equal
                // pictures loaded separately have two and are stored twice.
                imageIndex.insert(item.image().cacheKey(), static_cast<qint32>(images.size()));
                images.append(item.image());
            }
    out << static_cast<quint32>(images.size());
    for (const QImage& image : images)
        out << image;

    out << static_cast<quint32>(pages_.size());
    for (const ReportPage& page : pages_) {
        out << page.sizeMm << static_cast<quint32>(page.items.size());
        for (const DisplayItem& item : page.items) {
            // -1 marks an item without a picture; the other keys were all entered by the loop
            // above.
            const qint32 image = item.image().isNull() ? -1 : imageIndex.value(item.image().cacheKey());
            // The casts fix each field's width in the file whatever the member's type. Optional
            // values are written as a flag and a value, zero when unset, so each record has the
            // same fields. The origin comes last because version 2 added it to the end of the
            // record.
            out << static_cast<quint8>(item.kind) << item.rect << item.text << item.font << item.color
                << item.fill << static_cast<double>(item.penWidth) << static_cast<qint32>(item.flags)
                << static_cast<qint32>(item.angle) << image << item.number.has_value()
                << item.number.value_or(0.0) << item.numberFormat() << item.origin().has_value()
                << item.origin().value_or(QPointF());
        }
    }
    out << kFileMagic;
    // A stream error skips commit(), and the destructor of the QSaveFile then discards the
    // temporary file.
    if (out.status() != QDataStream::Ok || !file.commit())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path));
}

PageList PageList::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Não foi possível abrir o arquivo \"%1\".").arg(path));
    QDataStream in(&file);
    in.setVersion(kStreamVersion);
    quint32 magic = 0;
    quint16 version = 0;
    quint16 streamVersion = 0;
    in >> magic >> version >> streamVersion;
    // A file too short for the header fails the status test and gets the same message as one of
    // another kind.
    if (in.status() != QDataStream::Ok || magic != kFileMagic)
        throw ReportError(QStringLiteral("O arquivo \"%1\" não é um relatório salvo.").arg(path));
    if (version > kFileVersion || streamVersion > kStreamVersion)
        throw ReportError(
            QStringLiteral("O relatório \"%1\" foi salvo por uma versão mais nova do sistema.").arg(path));
    // The header holds plain integers, which read alike in either version; from the title on, the
    // version the file was written with matters.
    in.setVersion(streamVersion);

    PageList list;
    in >> list.title_;
    quint32 imageCount = 0;
    in >> imageCount;
    if (in.status() != QDataStream::Ok || imageCount > kMaxImages) throw ReportError(corruptMessage(path));
    QList<QImage> images;
    for (quint32 i = 0; i < imageCount; ++i) {
        QImage image;
        in >> image;
        if (in.status() != QDataStream::Ok) throw ReportError(corruptMessage(path));
        images.append(image);
    }

    quint32 pageCount = 0;
    in >> pageCount;
    if (in.status() != QDataStream::Ok || pageCount > kMaxPages) throw ReportError(corruptMessage(path));
    for (quint32 p = 0; p < pageCount; ++p) {
        ReportPage page;
        quint32 itemCount = 0;
        in >> page.sizeMm >> itemCount;
        if (in.status() != QDataStream::Ok) throw ReportError(corruptMessage(path));
        // A count larger than the data behind it ends at the first item read past the end, where
        // the status check throws.
        for (quint32 i = 0; i < itemCount; ++i) {
            DisplayItem item;
            quint8 kind = 0;
            double penWidth = 0;
            qint32 flags = 0;
            qint32 angle = 0;
            qint32 image = -1;
            bool hasNumber = false;
            double number = 0;
            QString numberFormat;
            in >> kind >> item.rect >> item.text >> item.font >> item.color >> item.fill >> penWidth >>
                flags >> angle >> image >> hasNumber >> number >> numberFormat;
            // An empty format on a new item creates no Extra, so plain items stay small.
            item.setNumberFormat(numberFormat);
            // Version 1 records end at the number format; reading an origin there would consume
            // the start of the next item.
            if (version >= 2) {
                bool hasOrigin = false;
                QPointF origin;
                in >> hasOrigin >> origin;
                if (hasOrigin) item.setOrigin(origin);
            }
            // Ranges are checked before the values are used: the kind before its cast to the enum,
            // the angle before it narrows to 16 bits, and the picture index against the table.
            // With 3 pictures, -1 to 2 are accepted.
            if (in.status() != QDataStream::Ok || kind > static_cast<quint8>(DisplayItem::Kind::Image) ||
                image < -1 || image >= images.size() || angle < std::numeric_limits<qint16>::min() ||
                angle > std::numeric_limits<qint16>::max())
                throw ReportError(corruptMessage(path));
            item.kind = static_cast<DisplayItem::Kind>(kind);
            item.penWidth = penWidth;
            item.flags = flags;
            item.angle = angle;
            // QImage shares its pixels between copies, so items with one index share one picture
            // in memory, and saving the list again stores it once.
            if (image >= 0) item.setImage(images[image]);
            if (hasNumber) item.number = number;
            page.items.push_back(std::move(item));
        }
        list.pages_.push_back(std::move(page));
    }
    in >> magic;
    // The end mark shows that the reading stayed in step with the records and that the file was
    // not cut short.
    if (in.status() != QDataStream::Ok || magic != kFileMagic) throw ReportError(corruptMessage(path));
    return list;
}

} // namespace report
