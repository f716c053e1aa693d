#pragma once

#include "DbEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QString>

namespace db {
class Query;
}

// A header of captions over their inputs: the caption of row r stands on grid row 2r, its input on
// 2r + 1, both across the same columns.
class CaptionGrid {
public:
    CaptionGrid(QWidget* body, QGridLayout* grid, db::Query* query)
        : body_(body), grid_(grid), query_(query) {}

    template <class W> W* add(int linha, int coluna, const QString& rotulo, W* w, int span = 1) {
        auto* l = new QLabel(rotulo, body_);
        l->setBuddy(w);
        grid_->addWidget(l, linha * 2, coluna, 1, span);
        grid_->addWidget(w, linha * 2 + 1, coluna, 1, span);
        return w;
    }
    // An input of `campo` (a DbEdit unless told); a read-only edit takes no focus.
    template <class W = ui::DbEdit> W* bound(const char* campo) {
        auto* e = new W(body_);
        e->setObjectName(campo);
        e->bind(query_, campo);
        return e;
    }
    ui::DbEdit* edit(const char* campo, bool leitura = false) {
        auto* e = bound(campo);
        if (leitura) {
            e->link().setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        return e;
    }

private:
    QWidget* body_;
    QGridLayout* grid_;
    db::Query* query_;
};
