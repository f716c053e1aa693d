/*
 * Shared behaviour of the document windows: saving, rereading and deleting the record shown,
 * customer warnings, lookup wiring, rows of sums, the NF-e lock and the print limit. qryTabela
 * holds the record and ibtTabela is the transaction for the side queries. Methods that look at the
 * stored document again call commitRetaining first, and a reread closes the query and opens it
 * with the same key. A refusal during a save travels as db::EAbort, which the saving methods here
 * turn into a false result.
 */
#include "CadDocumentoU.h"

#include "Clock.h"
#include "DbCurrencyEdit.h"
#include "DbError.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "RotinasU.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// True means that nothing is left in edit. A refusal raised as EAbort gives false, and so does a
// save that returns with the record still in edit. It is also true when there was nothing to save,
// so callers that need a key must test it themselves.
bool TFCadDocumento::Salva_Documento() {
    try {
        commitRetaining();
        rereadRecord();
        commitRetaining();
        if (isEditing()) acSalvarExecute();
    } catch (const db::EAbort&) {
        return false;
    }
    return !isEditing();
}

void TFCadDocumento::Rele_Documento() {
    if (!qryTabela.Active() || keyText().isEmpty()) return;
    // The key is copied before Close, since the field belongs to the result being closed.
    const QVariant key = keyField().Value();
    commitRetaining();
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setValue(key);
    qryTabela.Open();
}

QObject* TFCadDocumento::Linhas(const QString&) {
    return nullptr;
}

// The caller must have `cliente` on a row. Only the first character of the price type is kept, and
// the percentages are rounded to two decimals; the order window passes these values on to its line
// windows.
void TFCadDocumento::Aplica_Termos_Cliente(db::Query& cliente) {
    Tipo_Preco = cliente.FieldByName("TIPO_PRECO").AsString().left(1);
    Perc_Desc_Produto = RoundN(cliente.FieldByName("PERC_DESC_PRODUTO").AsMoney(), 2);
    Perc_Desc_Servico = RoundN(cliente.FieldByName("PERC_DESC_SERVICO").AsMoney(), 2);
}

// The document's own `confirm` runs before the test for an empty record, and the general
// confirmation after it. When `execute` raises a DbError the refusal is reported and the record
// stays on screen.
void TFCadDocumento::Exclui_Documento(const std::function<bool()>& confirm,
                                      const std::function<void()>& execute) {
    const bool hasRecord = qryTabela.Active() && !qryTabela.IsEmpty();
    if (hasRecord && !acExcluir->isEnabled()) return;
    // Taken now because the history entry and the reopening below still need the key after the row
    // is gone.
    const QVariant codigo = hasRecord ? keyField().Value() : QVariant();
    if (!confirm()) return;
    if (!hasRecord || codigo.toLongLong() == 0) {
        Mensagem("Não há registros a serem excluídos!", MessageKind::Alerta);
        return;
    }
    if (!confirmaExclusao()) return;
    try {
        execute();
    } catch (const db::DbError& e) {
        reportDeleteRefusal(e);
        return;
    }
    if (!Nome_Tela_Historico.isEmpty()) Grava_Historico_Cadastro("D", codigo);
    commitRetaining();
    // Opening again with the deleted key finds no row, which leaves the window empty.
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setValue(codigo);
    qryTabela.Open();
    Chave_Salva = 0;
    Registro_Alterado = 1;
}

void TFCadDocumento::Aviso_Cliente(const QString& mensagem, const QString& tipoMensagem) {
    if (mensagem.trimmed().isEmpty()) return;
    if (tipoMensagem == "B") {
        Mensagem("Atenção! Cliente possui mensagem de \"BLOQUEIO\".\nCadastramento Cancelado!\n"
                 "Descrição da Mensagem:\n\n\"" +
                     mensagem.trimmed() + "\"",
                 MessageKind::Alerta);
        // Type "B" drops the record being entered; other types only inform. A blank message does
        // neither, whatever its type.
        acCancelarExecute();
        return;
    }
    Mensagem("Atenção! Cliente possui mensagem \"INFORMATIVA\".\nDescrição da Mensagem:\n\n\"" +
                 mensagem.trimmed() + "\"",
             MessageKind::Alerta);
}

void TFCadDocumento::Prepara_Pesquisa(const Pesquisa& p) {
    TLookupField* lk = p.lk;
    lk->setObjectName(p.name);
    lk->bind(&qryTabela, p.field);
    lk->SqlPesquisa = p.sql;
    lk->Colunas = p.columns;
    lk->CampoChave = "CODIGO";
    lk->CampoLocalizar = p.locate;
    lk->TituloPesquisa = p.title;
    lk->Rotulo = p.label;
    lk->TabelaDescricao = p.table;
    lk->CampoDescricao = p.description;
    lk->ClasseEditor = p.editor;
    // Shared by the two lambdas below, which outlive this call: one records whether the editor
    // opened for a new record, the other reads that after the click and clears it.
    auto openedNew = std::make_shared<bool>(false);
    const QString tipo = p.tipoContato;
    lk->Prepara_Editor = [openedNew, tipo](TForm* f) {
        *openedNew = f->property("Inclusao").toBool();
        if (tipo.isEmpty()) return;
        Tipo_Contato = tipo;
        // only the customer and employee lookups may reach the contact's products
        if (tipo != "CLIENTE" && tipo != "FUNCIONARIO") f->setProperty("Bloqueia_Produtos", false);
    };
    QWidget* next = p.focusAfterNew;
    const std::function<void()> afterEdit = p.afterEdit;
    connect(lk->sbNovo, &QToolButton::clicked, this, [this, lk, next, openedNew, afterEdit] {
        const QVariant key = lk->Chave();
        if (afterEdit && key.isValid() && key.toLongLong() != 0) runGuarded(afterEdit);
        if (*openedNew && isEditing() && next) {
            if (auto* target = qobject_cast<TLookupField*>(next))
                target->edLookup->setFocus();
            else
                next->setFocus();
        }
        *openedNew = false;
    });
}

// Captions go on `row` and values with their operators on the next one. Three terms with "-" put
// the values in columns 0, 2 and 4, "-" in 1 and "=" in 3. `row` then moves on by two.
void TFCadDocumento::Monta_Soma(QGridLayout* grid, int& row, const QList<std::pair<QString, QString>>& terms,
                                const QString& sign) {
    QWidget* w = grid->parentWidget();
    int col = 0;
    for (int i = 0; i < terms.size(); ++i) {
        if (i > 0) grid->addWidget(new QLabel(i == terms.size() - 1 ? "=" : sign, w), row + 1, col++);
        grid->addWidget(new QLabel(terms[i].first, w), row, col);
        auto* e = new ui::DbCurrencyEdit(w);
        e->setObjectName(terms[i].second);
        e->bind(&qryTabela, terms[i].second);
        Somente_Leitura(e);
        grid->addWidget(e, row + 1, col++);
    }
    row += 2;
}

void TFCadDocumento::Somente_Leitura(ui::DbEdit* e) {
    e->link().setReadOnly(true);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
}

bool TFCadDocumento::Tem_NFe(const QString& tabela) {
    auto set = [](const QVariant& v) { return v.isValid() && !v.isNull() && v.toLongLong() != 0; };
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return false;
    if (set(qryTabela.FieldByName("CHNF_2").Value())) return true;
    if (!set(keyField().Value())) return false;
    // The record in memory shows no NF-e, but one may have been stored since it was read, so the
    // table is asked too. A record without a key has already returned false.
    commitRetaining();
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL("select CHNF_2 from " + tabela + " where CODIGO = :COD");
    q.ParamByName("COD").setValue(keyField().Value());
    q.Open();
    return !q.IsEmpty() && set(q.Fields(0).Value());
}

void TFCadDocumento::Verifica_Cabecalho(const QString& tabela, const QString& mensagemNFe) {
    if (Tem_NFe(tabela)) {
        Mensagem(mensagemNFe, MessageKind::Alerta);
        db::Abort();
    }
    db::Field& faturamento = qryTabela.FieldByName("DT_FATURAMENTO");
    if (faturamento.IsNull()) faturamento.setValue(os::Clock::today());
    // The qualified call is needed: a derived qryTabelaBeforePost calls this method, and a virtual
    // call would come back to it without end.
    TFCadDocumento::qryTabelaBeforePost();
}

QVariant TFCadDocumento::Vendedor_Usuario() {
    if (Tipo_Grupo != "U") return {};
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL("SELECT CH_COD_VENDEDOR FROM TBL_USUARIO WHERE CODIGO=:COD_USUARIO_VENDEDOR");
    q.ParamByName("COD_USUARIO_VENDEDOR").setAsInteger(Cod_Usuario);
    q.Open();
    const QVariant v = q.IsEmpty() ? QVariant() : q.Fields(0).Value();
    return v.isValid() && !v.isNull() && v.toLongLong() != 0 ? v : QVariant();
}

bool TFCadDocumento::Verifica_Limite_Impressao(const QString& chave) {
    if (Tipo_Grupo == "A") return true;
    bool ok = false;
    int maximo = Modulo->Le_Config(chave, "5").trimmed().toInt(&ok);
    if (!ok) maximo = 5;
    // With a maximum of 5, a count of 4 still prints and a count of 5 is refused. A setting that
    // is not a number falls back to 5.
    if (Qtd_Impressao() < maximo) return true;
    Mensagem("Quantidade máxima de impressões (" + QString::number(maximo) + ") esgotadas!",
             MessageKind::Alerta);
    return false;
}

bool TFCadDocumento::Conta_Impressao() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return false;
    try {
        // counted from the stored row: prints counted elsewhere since it was read are kept
        if (!isEditing()) Rele_Documento();
        if (!qryTabela.Active() || qryTabela.IsEmpty()) return false;
        if (!isEditing()) qryTabela.Edit();
        db::Field& qtd = qryTabela.FieldByName("QTD_IMPRESSAO");
        qtd.setAsInteger((qtd.IsNull() ? 0 : qtd.AsInteger()) + 1);
        acSalvarExecute();
    } catch (const db::EAbort&) {
    } catch (...) {
        if (isEditing()) qryTabela.Cancel();
        throw;
    }
    // Still in edit here means that the save was refused, so the raised count is dropped and the
    // print stays uncounted.
    if (!isEditing()) return true;
    qryTabela.Cancel();
    return false;
}

int TFCadDocumento::Qtd_Impressao() {
    const db::Field& lida = qryTabela.FieldByName("QTD_IMPRESSAO");
    int qtd = lida.IsNull() ? 0 : lida.AsInteger();
    if (keyText().isEmpty()) return qtd;
    commitRetaining();
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL("select QTD_IMPRESSAO from " + upTabela.table() + " where " + keyField().FieldName() +
             " = :COD");
    q.ParamByName("COD").setValue(keyField().Value());
    q.Open();
    // The stored count wins over the one in memory; the latter serves only a record without a key
    // or without a stored row.
    if (!q.IsEmpty()) qtd = q.Fields(0).IsNull() ? 0 : q.Fields(0).AsInteger();
    return qtd;
}
