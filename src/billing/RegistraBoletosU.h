#pragma once

// Puts the slip windows in the form registry; called once at start.
void Registra_Boletos();
