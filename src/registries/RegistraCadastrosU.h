#pragma once

// Puts the registries' windows (contacts, vehicles, products, services, appointments) in the form
// registry; called once at start.
void Registra_Cadastros();
