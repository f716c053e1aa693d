#pragma once

#include <QImage>
#include <QString>

#include <utility>
#include <vector>

// A pie chart of a ranking's listed rows drawn with Qt Charts: one slice per row in descending order,
// each showing its percentage, the names in the legend below. Slices below zero are left out (a pie
// shows no negative share).
QImage rankingPie(const QString& title, std::vector<std::pair<QString, double>> slices, const QSize& size);
