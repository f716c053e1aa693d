#pragma once

#include "Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TForm;
namespace db {
class Transaction;
}

// Documents and reminders made from a movement's installment: where its existing documents are found,
// the reminder's texts and rows, and how a document editor is opened for it.
namespace mov_documentos {

inline const QString kOrigemGeral = QStringLiteral("M");
inline constexpr int kOrigemAgenda = 6;
inline const QString kClasseBoleto = QStringLiteral("TFCadBoleto");

inline const QString Msg_Somente_Receita =
    QStringLiteral("Opção válida somente para movimento do tipo RECEITA!!!");
inline const QString Msg_Boleto_Despesa =
    QStringLiteral("Não é possível gerar este boleto, pois se trata de Despesa.");
inline const QString Msg_Sem_ConfBoleto = QStringLiteral(
    "Nenhuma configuração de boleto registrada, para configurar vá em (Sistema - Configura Boleto)!!!");
inline const QString Msg_Recibo_Existe =
    QStringLiteral("Atenção! RECIBO já cadastrado, deseja visualizá-las?");
inline const QString Msg_Duplicata_Existe =
    QStringLiteral("Atenção! Duplicata já cadastrada, deseja visualizá-las?");
inline const QString Msg_Promissoria_Existe =
    QStringLiteral("Atenção! Nota Promissória já cadastrada, deseja visualizá-las?");
inline const QString Msg_Boleto_Existe =
    QStringLiteral("Atenção! Boleto já cadastrado, deseja visualizá-las?");
inline const QString Msg_Movimentos_Com_Boleto =
    QStringLiteral("Atenção! Boleto já cadastrado para os movimentos: ");

// The first receipt of the installment; 0 when none.
int Recibo_Existente(int codMovimento);
// The first trade bill ("D") or promissory note ("N") of the installment; 0 when none.
int Titulo_Existente(int codMovimento, const QString& duplicataNotaProm);
// The newest bank slip, not cancelled, naming the installment among its items; 0 when none.
int Boleto_Existente(int codMovimento);
// The refusal of a slip for the installment while a live slip of its whole order or sale collects the same
// money, naming that slip; empty when there is none.
QString Boleto_Do_Documento(int codMovimento);
// Whether any bank-slip configuration exists.
bool Tem_Configuracao_Boleto();

// The receipt's Tipo for a movement type: "R" for a revenue, "D" for any other.
QString Tipo_Recibo(const QString& tipoDC);

// Opens a document editor of the installment by class name: with `existente` above 0 asks `pergunta`
// and on "Sim" shows that document; otherwise a new one prefilled by `preenche`. `navegacao` 0 leaves the
// editor's navigation panel, 1 disables it, 2 hides it. False when the editor is not registered.
bool Abre_Documento(const QString& classe, int existente, const QString& pergunta,
                    const std::function<void(TForm*)>& preenche, int navegacao = 0);

// The installment a document is made from.
struct Parcela_Documento {
    int codigo = 0;
    QString tipoDC;
    int contato = 0;
    db::Money total;
    QDate vencimento;
};

// "Recibo": a new receipt of the installment, or the first one offered.
void Gera_Recibo(const Parcela_Documento& p);
// "Duplicata" ("D") and "Nt. Promissória" ("N"): revenue only; a new title or the first one offered.
void Gera_Titulo(const Parcela_Documento& p, const QString& duplicataNotaProm);
// One bank slip over the listed installments (code ";" value each), its other fields from `origem`.
void Gera_Boleto_Lista(const Parcela_Documento& origem, const QStringList& movimentos);
// A bank slip's entry of an installment: the code, ";" and the value as text.
QString Entrada_Boleto(const Parcela_Documento& p);
// "Boleto" of one installment: refused without a slip configuration, for a non-revenue or while a live slip
// of its whole order or sale collects it (Boleto_Do_Documento); a new slip holding the installment, or its
// newest slip offered.
void Gera_Boleto(const Parcela_Documento& p);
// One slip over several installments (list order, the last one its origin): refused without a slip
// configuration or when any is not a revenue; installments already on a slip, or whose whole order or
// sale is, are named and left out;
// asks before grouping two or more.
void Gera_Boleto_Agrupado(const QList<Parcela_Documento>& parcelas);

// The reminder of an installment, as the editor shows it.
struct Lembrete_Movimento {
    int codMovimento = 0;
    QVariant contato;
    QDate vencimento;
    QString historico;
    QString tipoDC;
    QString totalTexto; // the total as shown on screen
};

QString Local_Lembrete(const Lembrete_Movimento& m);
QString Descricao_Lembrete(const Lembrete_Movimento& m);
// How many agenda rows the installment has.
int Conta_Lembretes(db::Transaction& t, int codMovimento);
// Inserts the installment's reminder (on the caller's transaction, committed keeping it open) and returns
// its COD_AGENDA.
int Cria_Lembrete(db::Transaction& t, const Lembrete_Movimento& m);
// Rewrites the installment's first reminder with the current values, pending again; keeps its key and
// origin. Not committed. Returns its COD_AGENDA, 0 when there is none.
int Altera_Lembrete(db::Transaction& t, const Lembrete_Movimento& m);

} // namespace mov_documentos
