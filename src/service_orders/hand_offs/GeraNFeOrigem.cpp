/*
 * Ties a document editor to its NF-e: a button opens or creates the note, and a panel shows the
 * note's status. Gera_NFe_Origem checks rights, saves and validates the document, then opens the
 * NF-e editor with properties set by a prepare callback. The link between the two is a column of
 * the document, read through nota(), so the document has to be re-read after the editor was
 * opened. lastNota_ holds the number last displayed, which lets Documento_Mostrado skip the status
 * query while it is unchanged.
 */
#include "GeraNFeOrigem.h"

#include "UserAction.h"

#include <optional>

#include "CadDocumentoU.h"
#include "EditorRequest.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "NFeRequestCheck.h"
#include "TFormU.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

const char* const kNFe = "select STATUS_NFE_CURTO, STATUS_NFE from TBL_NFE where CODIGO = :COD";

// Hides a tab of the NF-e editor: as a page of its tab widget, or as a plain widget.
void escondeAba(TForm* f, const QString& nome) {
    if (nome.isEmpty()) return;
    auto* aba = f->findChild<QWidget*>(nome);
    if (!aba) return;
    for (QTabWidget* tabs : f->findChildren<QTabWidget*>()) {
        // indexOf gives -1 when the widget is not a page of this tab widget, so the loop goes on
        // to the next one. Hiding through setTabVisible also removes the tab's header and leaves
        // the other pages' indexes as they are.
        const int i = tabs->indexOf(aba);
        if (i >= 0) {
            tabs->setTabVisible(i, false);
            return;
        }
    }
    aba->hide();
}

} // namespace

const QString GeraNFeOrigem::kEditor = "TFCadNfe_saida";
const QString GeraNFeOrigem::kQuestao = "Deseja incluir uma Nota Fiscal?";
const QString GeraNFeOrigem::kNaoCriada = "A Nota Fiscal não foi criada!";

GeraNFeOrigem::GeraNFeOrigem(TFCadDocumento* editor, NFeRequestConfig config, QPushButton* sbNF,
                             QLabel* pnNFe)
    : QObject(editor), editor_(editor), config_(std::move(config)), sbNF_(sbNF), pnNFe_(pnNFe) {
    sbNF_->setToolTip("Gerar ou Abrir uma Nota Fiscal.");
    pnNFe_->setAutoFillBackground(true);
    connect(sbNF_, &QPushButton::clicked, this, [this] { TForm::runGuarded([this] { Gera_NFe_Origem(); }); });
}

std::optional<GeraNFeOrigem::Status> GeraNFeOrigem::status(const QString& codigo) {
    static const struct {
        const char* codigo;
        const char* caption;
        const char* cor;
    } tabela[] = {{"N", "NF-e Aguardando Validação", "red"},
                  {"G", "NF-e Aguardando Envio", "palette(highlight)"},
                  {"A", "NF-e Aguardando Autorização p/Uso", "olive"},
                  {"E", "NF-e com uso Autorizado", "green"},
                  {"C", "NF-e Cancelada", "black"}};
    // For example "A" gives the olive caption, while an empty code or one outside the table gives
    // nullopt.
    for (const auto& s : tabela)
        if (codigo == QLatin1String(s.codigo)) return Status{QString::fromUtf8(s.caption), s.cor};
    return std::nullopt;
}

int GeraNFeOrigem::nota() const {
    db::Query& doc = editor_->Documento();
    // A closed or empty document counts as 0, the same value as a document without a note.
    if (!doc.Active() || doc.IsEmpty()) return 0;
    return doc.FieldByName(config_.colNFe).AsInteger();
}

void GeraNFeOrigem::Documento_Mostrado() {
    const int n = nota();
    // Only the number is compared: moving between two documents without a note (0 and 0) redraws
    // nothing. A new status under the same number is picked up by calling dbeChNF2Change directly,
    // as Gera_NFe_Origem does at its end.
    if (n != lastNota_) dbeChNF2Change(n);
}

void GeraNFeOrigem::dbeChNF2Change(int n) {
    lastNota_ = n;
    if (n == 0) {
        sbNF_->setText("Gera NFe.");
        pnNFe_->setText("NFe não gerada");
        pnNFe_->setStyleSheet("QLabel { background: palette(light); color: gray; }");
        pnNFe_->setEnabled(false);
        return;
    }
    sbNF_->setText("NFe Cód.:" + QString::number(n));
    db::Query q(&Modulo->Conect, &editor_->Transacao());
    q.setSQL(kNFe);
    q.ParamByName("COD").setAsInteger(n);
    q.Open();
    // A note number with no row in TBL_NFE becomes an empty code, which is handled like an unknown
    // state below.
    const auto s = status(q.IsEmpty() ? QString() : q.FieldByName("STATUS_NFE_CURTO").AsString().trimmed());
    q.Close();
    pnNFe_->setEnabled(true);
    if (!s) return; // an unknown state leaves the panel as it was
    pnNFe_->setText(s->caption);
    pnNFe_->setStyleSheet("QLabel { background: " + s->cor + "; color: palette(window); }");
}

void GeraNFeOrigem::Gera_NFe_Origem() {
    // True from this check means the button is refused to the group.
    if (Verifica_Permissao_Item(config_.tela, Cod_Grupo, config_.botao)) {
        Mensagem(Msg_Nao_Autorizado, MessageKind::Alerta);
        return;
    }
    db::Query& doc = editor_->Documento();
    if (!doc.Active() || doc.IsEmpty()) return;
    if (doc.FieldByName(config_.colMovimento).AsInteger() == 0) {
        Mensagem(config_.semMovimento, MessageKind::Alerta);
        return;
    }
    // A new note changes the document (its link) and is a row of the NF-e editor's: both rights first.
    std::optional<UserAction> acao;
    // The short circuit matters: with a note already linked, neither the UserAction nor
    // Alteracao_Permitida is evaluated. The optional is declared outside the condition so that the
    // action, once created, lives until the method returns.
    if (nota() == 0 &&
        (!acao.emplace(editor_, QList<Direito>{editor_->Direito_Registro(),
                                               {FormRegistry::screenOf(kEditor), db::WriteKind::Insert}}) ||
         !editor_->Alteracao_Permitida()))
        return;
    // The save comes before the validation, which queries the lines by the document's key in the
    // editor's transaction. The key and the note number used further on are likewise read after
    // it.
    if (!editor_->Salva_Documento()) return;

    const QString erro =
        NFeRequestCheck::verifica(editor_->Transacao(), doc.FieldByName(config_.colCliente).Value(),
                                  config_.linhasSql, editor_->keyField().Value(), config_.semLinhas);
    if (!erro.isEmpty()) {
        Mensagem(erro, MessageKind::Erro);
        return;
    }

    const int codigo = editor_->keyField().AsInteger();
    const int existente = nota();
    EditorRequest request;
    request.showNavigation = false;
    const QString aba = config_.abaOculta;
    if (existente != 0) {
        request.key = existente;
        // The callback captures copies of the key and tab name, so it does not depend on this
        // method's locals.
        request.prepare = [codigo, aba](TForm* f) {
            f->setProperty("Ch_Origem", codigo);
            escondeAba(f, aba);
        };
        request.open(kEditor, editor_);
    } else {
        // Asked only once all checks have passed. Any answer but Sim leaves the document saved and
        // without a note.
        if (Confirma(kQuestao) != Answer::Sim) return;
        request.inclusao = true;
        // A nonzero value in this column, say 57, hands over "S"; 0 hands over "N".
        const QString reaproveita = doc.FieldByName(config_.colNFeExcluida).AsInteger() != 0 ? "S" : "N";
        const QString origem = config_.origem;
        request.prepare = [codigo, aba, origem, reaproveita](TForm* f) {
            f->setProperty("Importa_Origem", true);
            f->setProperty("Origem", origem);
            f->setProperty("Reaproveita_Numero", reaproveita);
            f->setProperty("Ch_Origem", codigo);
            escondeAba(f, aba);
        };
        request.open(kEditor, editor_);
        // nota() reads the loaded document, so without this re-read it would still return the 0
        // from before the editor was opened, and the warning would appear even for a note that was
        // created.
        editor_->Rele_Documento();
        if (nota() == 0) Mensagem(kNaoCriada, MessageKind::Alerta);
    }
    editor_->Rele_Documento();
    // Called without comparing to lastNota_, because the note may have kept its number and changed
    // its status in the editor.
    dbeChNF2Change(nota());
}
