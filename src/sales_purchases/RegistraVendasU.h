#pragma once

// Puts the sales' and purchases' windows in the form registry; called once at start.
void Registra_Vendas();
