#pragma once

// Registers the staff windows with the form registry.
void Registra_Staff();
