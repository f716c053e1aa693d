#pragma once

// Puts the fiscal windows in the form registry; called once at start.
void Registra_Fiscal();
