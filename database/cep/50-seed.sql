-- Postal-code database: a small sample, a workshop loads its own data.

INSERT INTO Localidades (codigo_localidade, nome_localidade, UF_localidade) VALUES (1, 'São Paulo', 'SP');
INSERT INTO Localidades (codigo_localidade, nome_localidade, UF_localidade) VALUES (2, 'Rio de Janeiro', 'RJ');
INSERT INTO Localidades (codigo_localidade, nome_localidade, UF_localidade) VALUES (3, 'Belo Horizonte', 'MG');

INSERT INTO Bairros (codigo_bairro, Nome_bairro, codigo_localidade) VALUES (1, 'Sé', 1);
INSERT INTO Bairros (codigo_bairro, Nome_bairro, codigo_localidade) VALUES (2, 'Bela Vista', 1);
INSERT INTO Bairros (codigo_bairro, Nome_bairro, codigo_localidade) VALUES (3, 'Centro', 2);
INSERT INTO Bairros (codigo_bairro, Nome_bairro, codigo_localidade) VALUES (4, 'Copacabana', 2);
INSERT INTO Bairros (codigo_bairro, Nome_bairro, codigo_localidade) VALUES (5, 'Centro', 3);

INSERT INTO logradouros (CEP, Nome_logradouro, codigo_bairro_inicial) VALUES ('01001000', 'Praça da Sé', 1);
INSERT INTO logradouros (CEP, Nome_logradouro, codigo_bairro_inicial) VALUES ('01310100', 'Avenida Paulista', 2);
INSERT INTO logradouros (CEP, Nome_logradouro, codigo_bairro_inicial) VALUES ('01310200', 'Avenida Paulista', 2);
INSERT INTO logradouros (CEP, Nome_logradouro, codigo_bairro_inicial) VALUES ('20010020', 'Rua Primeiro de Março', 3);
INSERT INTO logradouros (CEP, Nome_logradouro, codigo_bairro_inicial) VALUES ('22021001', 'Avenida Atlântica', 4);
INSERT INTO logradouros (CEP, Nome_logradouro, codigo_bairro_inicial) VALUES ('30130010', 'Praça Sete de Setembro', 5);

COMMIT;
