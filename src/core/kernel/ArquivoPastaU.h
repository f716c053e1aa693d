#pragma once

#include <QString>

// A file of a configured folder (PATH_IMAGEM and the like): a final "/" or "\" of the folder is the
// separator, else "/" is added. Empty when the folder is empty.
QString Caminho_Na_Pasta(const QString& pasta, const QString& arquivo);
// The same path when that file exists; empty otherwise.
QString Arquivo_Na_Pasta(const QString& pasta, const QString& arquivo);
