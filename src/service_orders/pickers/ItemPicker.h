#pragma once

#include "Query.h"
#include "TFormU.h"
#include "Transaction.h"

#include <QList>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace ui {
class DbGrid;
}

// The common work of the multi-select pickers: the filters with their searches, "Toda Tabela", the list
// rebuilt from them, the "Sel." mark read from Lista_Selecionados, toggling rows, positioning by reference
// or name, the catalogue editor of a row and a new item, OK and Cancela (also Esc). A derived picker
// declares its filters and builds its list's statement from the filter keys.
class ItemPicker : public TForm {
    Q_OBJECT
public:
    struct Filter {
        QString name;             // "edGrupo"
        QString label;            // "Grupo": the caption and the not-found label
        QString search;           // %1 the LIKE pattern, %2 the group key
        QString columns;          // pick-list columns
        QString lookupField;      // "Grupo", "SubGrupo", "Categoria"
        QString caption;          // pick-list caption
        QString table;            // description of a key
        bool needsGroup = false;  // searched only once the group is set
        bool zeroRebuilds = true; // a cleared key rebuilds the list too
    };
    struct Config {
        QString caption;
        QList<Filter> filters; // the first is the group
        QString nameField;     // NOME, SERVICO
        QString nameCaption;   // "Produto", "Serviço"
        QString editor;        // catalogue editor of a row
        QString newHint;       // "Incluir um novo produto."
        QString clearHint;     // "Limpar Filtro"
    };

    explicit ItemPicker(const Config& config);
    ~ItemPicker() override;

    QList<QLineEdit*> edFiltros; // in filter order
    QList<QToolButton*> sbFiltros;
    QCheckBox* cbTodaTabela;
    QToolButton* sbLimpar;
    QLineEdit* edRef = nullptr;
    QLineEdit* edNome = nullptr;
    QToolButton* sbNovo;
    ui::DbGrid* Grade = nullptr;
    QPushButton* spOk;
    QPushButton* spCancela;
    QLabel* lbDica;

    db::Transaction ibtLista;
    db::Query qryLista;

    int filterKey(int index) const { return keys_.value(index); }
    // Sets a filter's key: its description is read and the list rebuilt.
    void setFilterKey(int index, int key);
    void AtualizaSQL();
    void searchFilter(int index, bool fromEmptyField);
    void LimparFiltro();
    // Marks or unmarks the current row.
    void toggleCurrent();
    void openCatalogueEditor(bool inclusao);

protected:
    virtual QString listSql() const = 0;
    virtual void formatList() {}
    bool todaTabela() const;
    bool FormKeyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void position(const QString& field, const QString& text);
    void showHint(QLineEdit* e, const QString& text, int offset);

    Config config_;
    QList<int> keys_;
    QStringList searched_;
};
