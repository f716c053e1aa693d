#pragma once

// Registers the windows of users, groups and rights in the form registry.
void Registra_Usuarios();
