#pragma once

// Puts the service orders' windows in the form registry; called once at start.
void Registra_OS();
