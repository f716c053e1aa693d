-- Postal-code database: references and the index the lookup by CEP uses.

ALTER TABLE Bairros ADD CONSTRAINT FK_BAIRROS_LOCALIDADE
  FOREIGN KEY (codigo_localidade) REFERENCES Localidades (codigo_localidade);
ALTER TABLE logradouros ADD CONSTRAINT FK_LOGRADOUROS_BAIRRO
  FOREIGN KEY (codigo_bairro_inicial) REFERENCES Bairros (codigo_bairro);
CREATE INDEX IX_LOGRADOUROS_CEP ON logradouros (CEP);

COMMIT;
