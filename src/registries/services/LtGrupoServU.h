#pragma once

#include "LtModeloU.h"

// The service groups by description; title sort only.
class TFLtGrupoServ : public TFLtModelo {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtGrupoServ();

protected:
    explicit TFLtGrupoServ(const ListSpec& spec);
    // A list of codes and descriptions of one table, without filter toolbar and paging.
    static ListSpec groupList(const QString& caption, int screen, const QString& table,
                              const QString& generator, const QString& title, const QString& editor);
};
