/*
 * Holds the rules for reminders that the appointment editor and the document editors share: lead
 * times, origins, and the creation and opening of a reminder. Two constant tables drive it, one
 * turning a lead-time text into an alarm moment and one turning an origin code into a name, an
 * editor class and a description. A document editor calls Agenda_Origem inside its own
 * transaction, then may pass the returned key to Abre_Lembrete to let the user complete the
 * record. Nothing here keeps changing state of its own; the user, the clock and the connection
 * come from globals.
 */
#include "AgendaU.h"

#include "CadAgendaU.h"

#include "CadModeloU.h"
#include "Clock.h"
#include "EditorRequest.h"
#include "FormRegistry.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "Query.h"
#include "RotinasU.h"
#include "TFormU.h"
#include "Transaction.h"

#include <QWidget>

#include <array>

namespace {

// One lead time. Either segundos or dias is set, and dias wins when it is not 0; "Na hora do
// evento" has both at 0 and so leaves the start unchanged.
struct TempoAntes {
    const char* texto;
    qint64 segundos;
    int dias;
};

// The texts are stored in ALARME_TEMPOANTES and compared literally by Momento_Alarme, so rewording
// one leaves saved records without a match. A new entry also needs the array size raised.
const std::array<TempoAntes, 18> kTemposAntes{{
    {"Na hora do evento", 0, 0},
    {"5 minutos antes", 300, 0},
    {"10 minutos antes", 600, 0},
    {"15 minutos antes", 900, 0},
    {"30 minutos antes", 1800, 0},
    {"45 minutos antes", 2700, 0},
    {"1 hora antes", 3600, 0},
    {"2 horas antes", 7200, 0},
    {"3 horas antes", 10800, 0},
    {"4 horas antes", 14400, 0},
    {"5 horas antes", 18000, 0},
    {"6 horas antes", 21600, 0},
    {"1 dia antes", 0, 1},
    {"2 dias antes", 0, 2},
    {"3 dias antes", 0, 3},
    {"7 dias antes", 0, 7},
    {"15 dias antes", 0, 15},
    {"30 dias antes", 0, 30},
}};

// An empty classe means the origin has no editor to open. A descricao ending in "de número " gets
// the document key appended by Descricao_Origem.
struct Origem {
    const char* nome;
    const char* classe;
    const char* descricao;
};

// Indexed by the origin code 1 to 9.
const std::array<Origem, 9> kOrigens{{
    {"Calendário", "", "Origem do lembrete (Calendário)."},
    {"Ordem de Serviço (O.S)", "TFCadOS", "Origem do lembrete (Ordem de Serviço (O.S)) de número "},
    {"Compras (Entrada Estoque)", "TFCadCompra", "Origem do lembrete (Compras (Entrada Estoque)) de número "},
    {"Orçamento de Venda / Vendas Consolidadas", "TFCadVenda",
     "Origem do lembrete (Vendas / Orçamento de Vendas) de número "},
    {"Orçamento de O.S.", "TFCadOrcamento", "Origem do lembrete (Orçamento de O.S.) de número "},
    {"Mov. Financeira (Receitas / Despesas)", "TFCadMovimento", ""},
    {"Devolução mercadorias / Entradas", "TFCadCompra_nfe",
     "Origem do lembrete (Devolução mercadorias / Entrada) de número "},
    {"Contrato Factoring", "TFCadContratoFac", "Contrato Factoring de número "},
    {"Borderô", "TFCadBordero", "Borderô de número "},
}};

// Codes start at 1 and the array at 0: code 2 reads entry 1. Codes outside 1 to 9 give null, which
// callers must test.
const Origem* origemDe(int codigo) {
    return codigo >= 1 && codigo <= int(kOrigens.size()) ? &kOrigens[codigo - 1] : nullptr;
}

// The lead time is fixed to 'Na hora do evento', which is why Agenda_Origem gives DT_ALARME the
// same value as DT_INICIO. ASSUNTO is stored empty.
const char* const kInsereLembrete =
    "INSERT INTO TBL_AGENDA (COD_AGENDA, ORIGEM, CHORIGEM, CH_COD_USUARIO, CH_COD_CLIENTE, CHVEICULO, "
    "COD_MOVIMENTO, REALIZADO, ALARME, TIPO, ASSUNTO, DT_CADASTRO, DT_INICIO, DT_ALARME, ALARME_TEMPOANTES, "
    "DESCRICAO) VALUES (:COD_AGENDA, :ORIGEM, :CHORIGEM, :CH_COD_USUARIO, :CH_COD_CLIENTE, :CHVEICULO, "
    ":COD_MOVIMENTO, 'N', 'S', :TIPO, '', :DT_CADASTRO, :DT_INICIO, :DT_ALARME, 'Na hora do evento', "
    ":DESCRICAO)";

} // namespace

QDateTime Dia_Zero() {
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// An appointment without an end is stored as Dia_Zero, not NULL, so testing for NULL alone would
// show 30/12/1899 as a real date.
bool Sem_Data(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return true;
    const QDateTime d = value.toDateTime();
    return !d.isValid() || d == Dia_Zero();
}

const QStringList& Tempos_Antes() {
    // Built on the first call and kept, so the returned reference stays valid for the rest of the
    // run.
    static const QStringList textos = [] {
        QStringList l;
        for (const TempoAntes& t : kTemposAntes)
            l << QString::fromUtf8(t.texto);
        return l;
    }();
    return textos;
}

// Days go through addDays, which keeps the clock time: "1 dia antes" of 10/03 14:00 is 09/03
// 14:00. Shorter leads subtract seconds: "45 minutos antes" takes 2700 off, giving 13:15.
std::optional<QDateTime> Momento_Alarme(const QString& tempoAntes, const QDateTime& inicio) {
    for (const TempoAntes& t : kTemposAntes)
        if (tempoAntes == QString::fromUtf8(t.texto))
            return t.dias ? inicio.addDays(-t.dias) : Subtrai_Segundos(inicio, t.segundos);
    return std::nullopt;
}

QString Nome_Origem(int origem) {
    const Origem* o = origemDe(origem);
    return o ? QString::fromUtf8(o->nome) : QString();
}

QString Classe_Origem(int origem) {
    const Origem* o = origemDe(origem);
    return o && origem > 1 ? QString::fromUtf8(o->classe) : QString();
}

// NULL counts as 0 and so reads as Local. Code 2 with key 57 gives "Origem do lembrete (Ordem de
// Serviço (O.S)) de número 57" and sets visualiza; code 1 gives the name alone, whatever its key.
QString Texto_Origem(const QVariant& origem, const QVariant& chOrigem, bool* visualiza) {
    const int codigo = origem.isNull() ? 0 : origem.toInt();
    const int chave = chOrigem.isNull() ? 0 : chOrigem.toInt();
    const bool comChave = codigo > 1 && chave > 0 && !Classe_Origem(codigo).isEmpty();
    if (visualiza) *visualiza = comChave;
    if (codigo < 1 || !origemDe(codigo)) return QStringLiteral("Origem do lembrete: Local");
    QString texto = "Origem do lembrete (" + Nome_Origem(codigo) + ")";
    if (comChave) texto += " de número " + QString::number(chave);
    return texto;
}

QString Descricao_Origem(int origem, int chOrigem) {
    const Origem* o = origemDe(origem);
    if (!o) return {};
    const QString texto = QString::fromUtf8(o->descricao);
    // Code 2 with key 57 ends in "de número 57."; code 1 has a complete sentence and ignores the
    // key, and code 6 yields an empty text.
    return texto.endsWith("de número ") ? texto + QString::number(chOrigem) + "." : texto;
}

int Agenda_Origem(db::Transaction& transaction, const Lembrete& lembrete) {
    const int codigo = Modulo->Gera_codigo("GEN_COD_AGENDA");
    // Read once, so a reminder without a start gets identical creation, start and alarm moments.
    const QDateTime agora = os::Clock::now();
    db::Query q(&Modulo->Conect, &transaction);
    q.setSQL(kInsereLembrete);
    q.declareWrite(db::WriteKind::Insert, TFCadAgenda::Spec().screen);
    q.ParamByName("COD_AGENDA").setAsInteger(codigo);
    q.ParamByName("ORIGEM").setAsInteger(lembrete.origem);
    q.ParamByName("CHORIGEM").setAsInteger(lembrete.chOrigem);
    q.ParamByName("CH_COD_USUARIO").setAsInteger(Cod_Usuario);
    q.ParamByName("CH_COD_CLIENTE").setValue(lembrete.cliente);
    q.ParamByName("CHVEICULO").setValue(lembrete.veiculo);
    q.ParamByName("COD_MOVIMENTO").setValue(lembrete.codMovimento);
    q.ParamByName("DT_CADASTRO").setAsDateTime(agora);
    q.ParamByName("TIPO").setAsString(lembrete.tipo);
    const QDateTime inicio = lembrete.inicio.isValid() ? lembrete.inicio : agora;
    q.ParamByName("DT_INICIO").setAsDateTime(inicio);
    q.ParamByName("DT_ALARME").setAsDateTime(inicio);
    q.ParamByName("DESCRICAO")
        .setAsString(lembrete.descricao.isEmpty() ? Descricao_Origem(lembrete.origem, lembrete.chOrigem)
                                                  : lembrete.descricao);
    q.ExecSQL();
    // This also commits whatever the caller has already done on the same transaction, so the
    // document must be complete by now.
    transaction.CommitRetaining();
    return codigo;
}

// The gravado pointer is captured by the editor's AfterPost handler, so its target must outlive
// the editor. It is set to false first, so an early return reports "not saved".
bool Abre_Lembrete(int codAgenda, bool* gravado) {
    if (gravado) *gravado = false;
    if (!FormRegistry::has("TFCadAgenda")) return false;
    EditorRequest request;
    request.key = codAgenda;
    request.showNavigation = false;
    request.prepare = [gravado](TForm* editor) {
        for (const char* botao : {"spIncluir", "spExcluir"})
            if (auto* w = editor->findChild<QWidget*>(botao)) w->hide();
        auto* cadastro = qobject_cast<TFCadModelo*>(editor);
        if (gravado && cadastro) {
            // The handler already in place is copied into the new one and called first; plain
            // assignment would drop it.
            cadastro->qryTabela.AfterPost = [gravado,
                                             anterior = cadastro->qryTabela.AfterPost](db::Query& q) {
                if (anterior) anterior(q);
                *gravado = true;
            };
        }
    };
    // the agenda's editor has a screen of its own: nothing to inherit from
    return request.open(QStringLiteral("TFCadAgenda"), nullptr).shown;
}
