#pragma once

// Puts the core's windows in the form registry; called once at start, before the login.
void Registra_Core();
