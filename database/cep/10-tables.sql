-- Postal-code database (a separate file, read only for the program).
-- Names are unquoted, as the address lookup writes them.

CREATE TABLE Localidades (
  codigo_localidade  INTEGER NOT NULL,
  nome_localidade    VARCHAR(60),
  UF_localidade      CHAR(2),
  CONSTRAINT PK_LOCALIDADES PRIMARY KEY (codigo_localidade)
);

CREATE TABLE Bairros (
  codigo_bairro      INTEGER NOT NULL,
  Nome_bairro        VARCHAR(72),
  codigo_localidade  INTEGER,
  CONSTRAINT PK_BAIRROS PRIMARY KEY (codigo_bairro)
);

-- CEP holds the 8 digits only.
CREATE TABLE logradouros (
  CEP                    VARCHAR(8),
  Nome_logradouro        VARCHAR(100),
  codigo_bairro_inicial  INTEGER
);

COMMIT;
