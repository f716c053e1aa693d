#pragma once

#include "WindowSpec.h"

// The list of a staff name registry: by description, the key offered by "Colunas" and searchable.
ListSpec Lista_Descricao_Staff(const QString& caption, int screen, const QString& table, const QString& key,
                               const QString& nome, const QString& editor);
