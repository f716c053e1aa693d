#pragma once

// Puts the financial windows (chart of accounts, groups, invoice types and their listing) in the form
// registry; called once at start.
void Registra_Financeiro();

// Lets the documents' hand-off compare a document with installments that carry their condition's interest.
void Registra_Total_Condicao();
