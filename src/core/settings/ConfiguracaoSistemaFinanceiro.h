#pragma once

#include <QWidget>

class TFConfiguracao;
class TLookupField;
namespace db {
class Query;
}

// "Financeiro/Administrativo": the accounts, bank and invoice type the documents suggest, each a lookup
// on its column of `chaves`, the row of keys never posted. Its inputs are the editor's.
class ConfiguracaoSistemaFinanceiro : public QWidget {
public:
    ConfiguracaoSistemaFinanceiro(TFConfiguracao* editor, db::Query* chaves);

private:
    // The search of a lookup: its SQL, pick-list columns, key, located column, caption and the table
    // whose DESCRICAO shows the key.
    struct LookupSearch {
        QString sql, columns, key, locate, caption, table;
    };
    TLookupField* lookup(const QString& item, const LookupSearch& search);
    TLookupField* accountLookup(const QString& item, const QString& tipo);

    db::Query* chaves_;
};
