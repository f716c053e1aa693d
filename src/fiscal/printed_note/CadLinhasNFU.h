#pragma once

#include "CadModeloU.h"
#include "LinhasNF.h"
#include "QueryTableModel.h"

class QComboBox;
class QPushButton;
namespace ui {
class DbGrid;
}

// What the product and service line windows of a printed note share: the note's live lines in a grid
// whose quantity, price (and ICMS rate) are corrected in place and saved at once, copying and removing
// the lines of a billed document picked in a combo, and the refusals on printed sheets. New lines come
// only from billed documents; each is bound to a sheet with room when it is saved.
class TFCadLinhasNF : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(QVariant Cod_Nota MEMBER Cod_Nota)
public:
    QVariant Cod_Nota;

    ui::DbGrid* grdLinhas;
    QComboBox* cbOS;
    QComboBox* cbVenda = nullptr;
    QPushButton* spAdicionaOS;
    QPushButton* spRemoveOS;
    QPushButton* spAdicionaVenda = nullptr;
    QPushButton* spRemoveVenda = nullptr;

    void acExcluirExecute() override;
    void adiciona(linhas_nf::Documento documento);
    void remove(linhas_nf::Documento documento);
    // Writes a typed cell into the current line and saves it; false when it was refused.
    bool escreveCelula(const QString& campo, const QString& texto);

protected:
    struct Config {
        EditorSpec spec;
        bool produto;
        QString titulo;
        QList<ui::GridColumn> colunas; // field, title, width in characters
        QString campoNome;             // the name column, shown whole on hover
        QStringList editaveis;
    };
    explicit TFCadLinhasNF(const Config& config);

    void openRecord() override;
    void openNavigationRow() override {}
    void qryTabelaBeforeInsert() override;
    void qryTabelaBeforeEdit() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void releLinhas(const QVariant& chave = {});
    void carregaCombos();
    int documentoEscolhido(linhas_nf::Documento documento) const;
    // The printed sheet number of the current line as the database has it now; 0 when not printed.
    int folhaImpressa();

    bool produto_;
    QVariant salva_;
};
