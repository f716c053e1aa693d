#pragma once

#include "CadModeloU.h"
#include "NfeCabecalho.h"
#include "NfeInfAdicionais.h"
#include "NfeRetencoes.h"
#include "NfeRetornos.h"
#include "NfeTotais.h"
#include "NfeTransporte.h"
#include "NfeVolumes.h"

class GradeDigitavel;
class NfeEnvio;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class RowButtons;
class TLookupField;
namespace ui {
class DbCurrencyEdit;
class DbEdit;
class DbMaskEdit;
} // namespace ui

// The electronic fiscal note of a sale, a service order or a goods entry: its identification, totals,
// transport with volumes and seals, retentions, additional information and what the NF-e program returned.
// Only notes awaiting validation or sending are saved or deleted; the state is read from the database, under
// a row lock, when the note is saved. Every save writes the note's key into its origin document.
class TFCadNfe_saida : public TFCadModelo {
    Q_OBJECT
    friend class NfeEnvio;
    friend class NfeVolumes;
    Q_PROPERTY(bool Importa_Origem MEMBER Importa_Origem)
    Q_PROPERTY(QString Origem MEMBER Origem)
    Q_PROPERTY(QString Reaproveita_Numero MEMBER Reaproveita_Numero)
    Q_PROPERTY(int Ch_Origem MEMBER Ch_Origem)
public:
    TFCadNfe_saida();
    static const EditorSpec& Spec();
    static constexpr int kScreen = 245;
    static const QString kSaida;
    static const QString kEntrada;

    bool Importa_Origem = false;
    QString Origem;
    QString Reaproveita_Numero = "N";
    int Ch_Origem = 0;

    // The head above the pages, the pages, and the widgets of theirs the window works with.
    NfeCabecalho* pnCabecalho;
    QTabWidget* pcNfe;
    NfeTotais* tsTotais;
    NfeTransporte* tsTransporte;
    QTabWidget* pcTransporte;
    NfeVolumes* tsVolumes;
    NfeRetencoes* tsRetencoes;
    NfeInfAdicionais* tsInfAdicionais;
    NfeRetornos* tsRetornos;
    QWidget* TabSheet2;

    QLineEdit* edNomeCliente;
    QLineEdit* edNomeCondPag;
    QLineEdit* edNomeUsuario;
    QLineEdit* edNomeMunicipioFG;
    TLookupField* edTransportadora;
    TLookupField* edMunicipioTransporte;
    ui::DbMaskEdit* edPlacaVeiculo;
    ui::DbMaskEdit* edPlacaReboque;
    ui::DbCurrencyEdit* edBcRetTransp;
    ui::DbCurrencyEdit* edAliqRetTransp;
    ui::DbCurrencyEdit* edIcmsRetTransp;
    QLineEdit* edParcialDesc;
    QLineEdit* edParcialFrete;
    QLineEdit* edParcialSeguro;
    QLineEdit* edParcialOutras;
    ui::DbCurrencyEdit* edTotalNfe;
    ui::DbEdit* edHistorico;

    QLabel* pnStatus;
    QPushButton* sbDesvincular;
    QPushButton* sbGerarNFe;
    QPushButton* sbEmail;
    QPushButton* sbItens;
    NfeEnvio* Envio; // "Gerar NFe" and "Envia E-mail"

    GradeDigitavel* GridVolumes;
    RowButtons* BotoesVolumes;
    db::Query qryVolumes; // set up by the volumes page
    db::UpdateSql upVolumes;
    db::Query qryNaturezas;
    db::Query qryNatTransporte;

    void sbDesvincularClick();
    // "Listar Itens Produtos" (F5): the note saved first, its items listed, the note read again.
    void sbItensClick();
    // The note's key, 0 while it has none.
    int codigoNota();

    void acExcluirExecute() override;

protected:
    void FormShow() override;
    void openRecord() override;
    void dsTabelaStateChange() override;
    bool FormKeyDown(QKeyEvent* e) override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;

private:
    void notaMostrada();
    // A new note built from its origin document, saved with its items; the window closes when it fails.
    void criaDaOrigem();
    void mostraNomes();
    void mostraParciais();
    void aplicaEstado();
    // Backspace on `w` puts the note in edit and runs `limpa`.
    void limpaComBackspace(QWidget* w, std::function<void()> limpa);

    bool resetaEstado_ = false;
};
