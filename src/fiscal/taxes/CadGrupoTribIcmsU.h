#pragma once

#include "DbRadioGroup.h"
#include "GrupoTributarioEditor.h"
#include "PaineisCstIcms.h"

#include <QHash>
#include <QList>

class QTabWidget;

// An ICMS tax group: its origin and kind, and per destination (in the issuer's state, another state,
// abroad) the CST or CSOSN with the values it calls for and the CFOPs of output and input notes.
class TFCadGrupoTribIcms : public GrupoTributarioEditor {
    Q_OBJECT
public:
    TFCadGrupoTribIcms();
    static const EditorSpec& Spec();

    static constexpr const char* kSemRegime =
        "Defina o Código de Regime Tributário (CRT) na Configuração NFe!";

    // One destination page.
    struct Pagina {
        QString sufixo; // "", "_FE", "_EX"
        QString cst;    // its CST column
        ui::DbLookupCombo* caixaCst = nullptr;
        QHash<unsigned, QWidget*> paineis; // by PaineisCstIcms::Valor
        QHash<unsigned, QString> colunas;  // by PaineisCstIcms::Valor
    };

    ui::DbEdit* edDescricao;
    ui::DbLookupCombo* cbOrigem;
    ui::DbRadioGroup* rgTipoGrupo;
    QTabWidget* PageControl1;
    QList<Pagina> paginas;
    QString Regime; // the issuer's tax regime, read at creation

protected:
    void FormShow() override;

private:
    QWidget* buildPagina(Pagina& p, bool foraEstado, bool exterior);
    // The CST of a page changed: its panels and required columns follow the code.
    void aplicaCst(int pagina);
};
