#pragma once

// Puts the financial windows (chart of accounts, groups, invoice types and their listing) in the form
// registry; called once at start.
void Registra_Financeiro();
