/*
 * Shows the running-account items tied to the borderô and lets the user tie or untie them. The
 * grid reads the session's qryItens, and both handlers write through Vincula_Item, with the
 * borderô's code to tie and 0 to untie, then commit. Before writing they check the user's right,
 * save the borderô and refuse a validated one; afterwards they set Registro_Alterado, reopen the
 * items and reread the borderô. The picker window and this page exchange item codes through the
 * global Lista_Selecionados.
 */
#include "BorderoDebitosCreditosU.h"

#include "BorderoSessao.h"
#include "CadBorderoU.h"
#include "DbGrid.h"
#include "Field.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "Query.h"
#include "TFormU.h"
#include "Transaction.h"
#include "UserAction.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

BorderoDebitosCreditos::BorderoDebitosCreditos(TFCadBordero& editor)
    : QWidget(editor.PageControl1), editor_(editor) {
    editor.PageControl1->addTab(this, "Itens Débitos / Créditos");
    BorderoSessao& sessao = *editor.Sessao();
    auto* li = new QVBoxLayout(this);
    li->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout* fi =
        TFCadBordero::Faixa_Pagina(li, "Débitos e Créditos Diversos", &sessao.qryItens, "sbLanc");
    editor.sbincluir_lanc = TFCadBordero::Botao_Faixa(this, "sbincluir_lanc", "Incluir", "Incluir (Ctrl+N)");
    editor.sbeditar_lanc = TFCadBordero::Botao_Faixa(this, "sbeditar_lanc", "Editar", "Editar (Ctrl+E)");
    editor.sbexcluir_lanc = TFCadBordero::Botao_Faixa(this, "sbexcluir_lanc", "Excluir", "Excluir (Ctrl+D)");
    for (QToolButton* b : {editor.sbincluir_lanc, editor.sbeditar_lanc, editor.sbexcluir_lanc})
        fi->addWidget(b);
    editor.DBGrid_lanc = new ui::DbGrid(this);
    editor.DBGrid_lanc->setObjectName("DBGrid_lanc");
    editor.DBGrid_lanc->setQuery(&sessao.qryItens);
    editor.DBGrid_lanc->setColumns({{"CODIGO", "Código"},
                                    {"TRIBUTADO", "Tributado"},
                                    {"DT_CADASTRO", "Dt. Cadastro"},
                                    {"DT_VENCIMENTO", "Dt. Venc."},
                                    {"TIPO_RD", "Tipo"},
                                    {"VL_TOTAL", "Vl. Total", 0, {}, "#0.00"},
                                    {"DESCRICAO", "Descrição", 40},
                                    {"CHCHEQUE", "Título"}});
    // C and D are shown as words; any other stored value is drawn as it is.
    editor.DBGrid_lanc->setCellPainter("TIPO_RD", [](QPainter* p, const QRect& r, const QString& v) {
        const QString texto = v == "C"   ? QString::fromUtf8("Crédito")
                              : v == "D" ? QString::fromUtf8("Débito")
                                         : v;
        p->drawText(r.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, texto);
        return true;
    });
    li->addWidget(editor.DBGrid_lanc, 1);

    // A handler can throw (the tying one rethrows after its rollback), and Qt does not support
    // exceptions leaving a slot, so each click runs through runGuarded.
    auto liga = [this](QAbstractButton* b, void (BorderoDebitosCreditos::*handler)()) {
        connect(b, &QAbstractButton::clicked, this,
                [this, handler] { TForm::runGuarded([this, handler] { (this->*handler)(); }); });
    };
    liga(editor.sbincluir_lanc, &BorderoDebitosCreditos::sbincluir_lancClick);
    liga(editor.sbexcluir_lanc, &BorderoDebitosCreditos::sbexcluir_lancClick);
}

// The current item's code is taken before the query reopens, so the cursor can go back to the same
// item afterwards.
void BorderoDebitosCreditos::reabreItens() {
    db::Query& i = editor_.Sessao()->qryItens;
    const QVariant atual = i.Active() && !i.IsEmpty() ? i.FieldByName("CODIGO").Value() : QVariant();
    editor_.Sessao()->Abre_Itens();
    if (atual.isValid()) i.Locate("CODIGO", atual);
}

void BorderoDebitosCreditos::sbincluir_lancClick() {
    // Without a registered picker the click ends here, before anything is saved.
    if (!FormRegistry::has(kClasseSeletor)) return;
    const UserAction acao(&editor_, {editor_.Direito_Registro()});
    if (!acao || !editor_.Alteracao_Permitida()) return;
    BorderoSessao& sessao = *editor_.Sessao();
    editor_.releBordero();
    // Code 0 means there is no stored borderô to tie to; passed on to Vincula_Item, 0 would untie
    // instead.
    if (!editor_.salvaBordero() || sessao.Codigo() == 0) return;
    if (sessao.Validado()) {
        Mensagem(TFCadBordero::kMsgInsercaoValidado, MessageKind::Alerta);
        return;
    }
    // The global list goes in with the items already tied and comes back with the chosen ones.
    Lista_Selecionados = sessao.Itens_Vinculados();
    const int contrato = sessao.Contrato();
    TForm* f = FormRegistry::create(kClasseSeletor, &editor_,
                                    [contrato](TForm* e) { e->setProperty("Cod_Contrato", contrato); });
    // The QPointer turns null if the window is destroyed while it is shown, and deleting null does
    // nothing.
    QPointer<TForm> janela(f);
    const bool ok = janela && !janela->Refused() && janela->ShowModal() == QDialog::Accepted;
    delete janela.data();
    // Copied and emptied before the result is tested, so a cancelled choice leaves no codes behind
    // in the global.
    const QStringList escolhidos = Lista_Selecionados;
    Lista_Selecionados.clear();
    if (!ok) return;
    const int bordero = sessao.Codigo();
    sessao.Commit();
    // Asked a second time because the borderô may have been validated while the picker was open.
    if (editor_.Recusa_Validado(TFCadBordero::kMsgInsercaoValidado)) return;
    QStringList recusados;
    try {
        // A refused item does not stop the others: with 5, 8 and 9 chosen and 8 refused, 5 and 9
        // are committed and the message names 8. Only an exception undoes them all.
        for (const QString& codigo : escolhidos)
            if (!sessao.Vincula_Item(codigo.toInt(), bordero)) recusados << codigo;
        sessao.Commit();
    } catch (...) {
        // none of the chosen items is tied when one fails
        editor_.Transacao().RollbackRetaining();
        throw;
    }
    Registro_Alterado = 1;
    reabreItens();
    editor_.releBordero();
    if (!recusados.isEmpty())
        Mensagem(TFCadBordero::kMsgItensRecusados.arg(recusados.join(", ")), MessageKind::Alerta);
}

void BorderoDebitosCreditos::sbexcluir_lancClick() {
    BorderoSessao& sessao = *editor_.Sessao();
    db::Query& i = sessao.qryItens;
    if (!i.Active() || i.IsEmpty()) return;
    const UserAction acao(&editor_, {editor_.Direito_Registro()});
    if (!acao || !editor_.Alteracao_Permitida()) return;
    if (!editor_.salvaBordero()) return;
    if (editor_.Recusa_Validado(TFCadBordero::kMsgExclusaoValidado)) return;
    sessao.Vincula_Item(i.FieldByName("CODIGO").Value(), 0);
    sessao.Commit();
    Registro_Alterado = 1;
    sessao.Abre_Itens();
    // The untied item can no longer be located, so the cursor goes to the last one left.
    if (!i.IsEmpty()) i.Last();
    editor_.releBordero();
}
