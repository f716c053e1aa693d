#pragma once

#include "DbEdit.h"

namespace ui {

// A bound input with an edit mask written as the program writes it: "999.999.999-99;1;_". The first part
// is the mask ('0' a digit, '9' an optional digit, 'L'/'l' a letter, 'A'/'a' a letter or digit, 'C'/'c'
// any character, '>' upper case, '<' lower case, '<>' case as typed, '\' makes the next character a
// literal, '!' only says how blanks are kept and takes no place; other characters are literals), the
// second says whether the literals are stored ("1") or only the typed characters ("0"), the third is the
// blank shown for a position not yet typed. A mask with nothing typed stores NULL.
class DbMaskEdit : public DbEdit {
    Q_OBJECT
public:
    explicit DbMaskEdit(QWidget* parent = nullptr);

    void setEditMask(const QString& mask);
    const QString& editMask() const { return mask_; }
    bool storesLiterals() const { return storesLiterals_; }

    // The typed characters of a text shown in the mask (literals and blanks left out).
    QString typedCharacters(const QString& text) const;

protected:
    QString textForDisplay() const override;
    QString textForEditing() const override;
    std::optional<QVariant> valueFromText(const QString& text) const override;
    void applyFieldSettings() override;
    void setShownText(const QString& text) override;

private:
    // The mask part in Qt's notation, and each shown position: a null character where the user types,
    // else the literal shown there.
    struct Parsed {
        QString qtMask;
        QList<QChar> positions;
    };
    static Parsed parse(const QString& pattern);
    QString masked(const QString& value) const;

    QString mask_;
    QList<QChar> positions_;
    bool storesLiterals_ = true;
    QChar blank_ = ' ';
};

} // namespace ui
