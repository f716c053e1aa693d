#pragma once

#include <QList>
#include <QString>

// One screen of the registry with its default rights for a group type ("X" or empty each).
struct TelaRegistro {
    int NUM_TELA = 0;
    QString NOME_TELA;
    QString VISUALIZA, INCLUI, MODIFICA, EXCLUI;
};

// The screens rights are given for, in the order of the block of a group type ("A", "U" or "F"); empty
// for any other type. Screen 19's name carries Termo_Profissionais as it stands when called.
QList<TelaRegistro> Registro_Telas(const QString& tipo);
