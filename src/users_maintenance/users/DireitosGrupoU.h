#pragma once

#include "Transaction.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

// One button right of a group: the check box name (button + "__" + screen), the screen, the caption and
// the tab page it sits on.
struct DireitoGrupo {
    QString caixa;
    int tela = 0;
    QString legenda;
    int aba = 0;
};

// The group editor's rights, in the order they are shown, loaded and saved.
const QList<DireitoGrupo>& Direitos_Grupo();
// Captions of the rights' tab pages, by index.
QStringList Abas_Direitos_Grupo();
// Tab page hidden in the editor (its rights are still saved).
inline constexpr int Aba_Oculta_Direitos = 2;
// Tab page of screen 269, whose caption carries the worker term.
inline constexpr int Aba_Tela_269 = 9;
// Check box shown neither enabled nor visible (still saved).
inline const QString Caixa_Oculta_Direitos = QStringLiteral("sbimpxml__262");

// The row name of a check box: its name cut before the first "__".
QString Nome_Direito(const QString& caixa);

// A group's rights by check box name: a row whose STATUS is "T" (or "Y", as the rights check reads it)
// or no row allows. A group without rows allows everything.
QHash<QString, bool> Le_Direitos_Grupo(db::Database& database, int grupo);
// Writes every right of the group ("T" allowed, "F" forbidden) in one transaction: all or none.
// `tipo`: how the group itself is being written (a new group's rows are part of its insertion).
void Grava_Direitos_Grupo(db::Database& database, int grupo, const QHash<QString, bool>& permitidos,
                          db::WriteKind tipo);
