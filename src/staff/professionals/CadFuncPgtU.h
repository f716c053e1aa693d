#pragma once

#include "CadModeloU.h"

#include <QList>
#include <array>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TLookupField;
class HoraTrabalhoInput;

// An employee's pay record: personal data and work card beside the contact, the pay components with
// their "Calcula", the weekly schedule with its weekly working time and the hour-bank totals.
class TFCadFuncPgt : public TFCadModelo {
    Q_OBJECT
public:
    TFCadFuncPgt();
    static const EditorSpec& Spec();

    // The days of the schedule, Monday first, as the columns name them.
    static const QStringList& Dias();
    // "HR_INI1_TRAB_SEG": start (or end) of a period (0 to 2) of a day (0 Monday to 6 Sunday).
    static QString campoHorario(int dia, int periodo, bool fim);

    // A pay component: its flag, automatic calculation, quantity, unit, total and the settings' column.
    struct Componente {
        QString flag, automatico, quantidade, unitario, total, configuracao;
        QGroupBox* painel = nullptr;
        ui::DbCheckBox* cbFlag = nullptr;
        ui::DbCheckBox* cbAutomatico = nullptr;
        ui::DbEdit* edQuantidade = nullptr;
        ui::DbCurrencyEdit* edUnitario = nullptr;
        ui::DbCurrencyEdit* edTotal = nullptr;
        QPushButton* btnCalcula = nullptr;
    };

    QTabWidget* PageControl1;
    TLookupField* lkProfissional;
    QLineEdit* edFones;
    QLineEdit* edEndereco;
    QLineEdit* edBairro;
    QLineEdit* edCidade;
    QLineEdit* edEstado;
    QLineEdit* edRG;
    QLineEdit* edCPF;
    QLineEdit* edEmail;
    QLineEdit* edBanco;
    QLineEdit* edAgencia;
    QLineEdit* edConta;
    TLookupField* lkCargo;
    TLookupField* lkDepartamento;
    ui::DbCheckBox* cbFuncAtivo;
    ui::DbDateEdit* edDtDemissao;
    ui::DbEdit* edDispensa;
    Componente salario, transporte, refeicao;
    std::array<std::array<HoraTrabalhoInput*, 6>, 7> horarios{};
    QPushButton* btnRepetirTodos;
    QPushButton* btnRepetirMenosDomingo;
    QPushButton* btnRepetirMenosFimSemana;
    std::array<QPushButton*, 7> btnLimpar{};
    QPushButton* btnCalculoAutomatico;
    QPushButton* btnInsereBancoHoras;
    QPushButton* btnLocalizaBancoHoras;
    QPushButton* btnConfiguracao;

    void Calcula(Componente& c);
    // Copies Monday's six times to Tuesday up to `ultimoDia` (6 Sunday, 5 Saturday, 4 Friday).
    void Repetir(int ultimoDia);
    void LimparDia(int dia);
    void CalculaHorasSemana();
    // The hour-bank entry editor (a new entry for this record) or the list of this record's entries.
    void AbreBancoHoras(bool lista);
    void AbreConfiguracao();

protected:
    void FormShow() override;
    void qryTabelaAfterInsert() override;
    void qryTabelaBeforePost() override;

private:
    void buildDadosPessoais(QWidget* page);
    void buildCarteira(QWidget* page);
    void buildRemuneracao(QWidget* page);
    void buildHorario(QWidget* page);
    void buildBancoHoras(QWidget* page);
    void setUpComponente(Componente& c, QWidget* page, const QString& titulo, bool quantidadeInteira);
    void recordShown();
    void aplicaAtivo();
    void aplicaComponente(Componente& c);
    void mostraContato();
    // A pending change saved through "Salvar"; a refused save aborts.
    void salva();
    // Saves a pending change, then reopens the record by its key in browse.
    void salvaERele();
    void releRegistro();

    db::Query qryContato;
};
