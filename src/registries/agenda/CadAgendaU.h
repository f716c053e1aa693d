#pragma once

#include "CadModeloU.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class TLookupField;
namespace ui {
class DbComboBox;
class DbRadioGroup;
} // namespace ui

// An appointment or reminder of the agenda (TBL_AGENDA): kind, subject, place, contact, start, optional
// end, the alarm moment from a lead time, the done flag and the document it came from.
// The start and end are typed into six inputs that are not bound; the save writes them into DT_INICIO
// and DT_FIM. Typed text keeps its case and may hold quotes (the statements take it as parameters).
class TFCadAgenda : public TFCadModelo {
    Q_OBJECT
public:
    TFCadAgenda();
    static const EditorSpec& Spec();

    ui::DbComboBox* cbTipo;
    ui::DbComboBox* cbTempoAntes;
    QLineEdit* edDataInicio;
    QComboBox* cbHoraInicio;
    QComboBox* cbMinutoInicio;
    QLineEdit* edDataFim;
    QComboBox* cbHoraFim;
    QComboBox* cbMinutoFim;
    QLabel* lbInicio; // the saved start, in red
    QLabel* lbFim;    // the saved end, in red
    ui::DbRadioGroup* rgRealizado;
    ui::DbRadioGroup* rgAlarme;
    QLabel* pnRealizado; // done strip
    ui::DbEdit* edUsuario;
    ui::DbEdit* edAssunto;
    ui::DbEdit* edLocal;
    TLookupField* lkCliente;
    QLineEdit* edFones;
    QLineEdit* edEndereco;
    QLineEdit* edBairro;
    QLineEdit* edCidade;
    QLineEdit* edUF;
    ui::DbMemo* mmDescricao;
    ui::DbMemo* mmRealizado;
    QWidget* pnAssunto;
    QWidget* pnContato;
    QWidget* pnDescricao;
    QWidget* pnDetRealizado;
    QToolButton* sbMaisDescricao;
    QToolButton* sbMenosDescricao;
    QToolButton* sbMaisRealizado;
    QToolButton* sbMenosRealizado;
    QFrame* pnOrigem;
    QLabel* lbOrigem;
    QToolButton* sbVisualiza;
    QToolButton* spImprimir;

    void acIncluirExecute() override;
    void acSalvarExecute() override;
    void acFecharExecute() override;
    void sbVisualizaClick();
    void spImprimirClick();

protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* e) override;
    bool FormKeyPress(QKeyEvent* e) override;
    void openRecord() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    void qryTabelaAfterInsert() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The inputs, labels and strips of the shown row.
    void Mostra_Registro();
    void mostraEstado();
    void preencheInicio();
    void Le_Contato();
    void postaHorarios();
    // The plus button of a memo section: that memo alone; minus: the standard layout.
    void Expande_Detalhe(QWidget* secao);
    bool isTimeInput(const QWidget* w) const;
    // The moment typed into a date, hour and minute; a refusal shows its message and aborts the post.
    QDateTime momentoDigitado(QLineEdit* data, QComboBox* hora, QComboBox* minuto, const QString& campo);

    bool horariosEditados_ = false;
};
