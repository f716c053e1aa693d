-- Brings a database at script level 128 (VELK-128.SQL) to level 129.
-- The program runs it after its backup, behind "SET SQL DIALECT 3;" and a connect line. Every section
-- leaves its objects as the creation files make them and checks the system tables first, so a second
-- run changes nothing. The TBL_SCRIPTS row of the level stays the file's last statement.

-- Base units get screens of their own, 284 (list) and 285 (editor): every group keeps the rights it had on
-- them (every right, as on screen 0). Rows are added only where the group has none for the screen.
INSERT INTO TBL_PERMISSAO (CH_COD_GRUPO, ORDEM, NUM_TELA, NOME_TELA, VISUALIZA, INCLUI, MODIFICA, EXCLUI)
SELECT G.CODIGO,
       COALESCE((SELECT MAX(P.ORDEM) FROM TBL_PERMISSAO P WHERE P.CH_COD_GRUPO = G.CODIGO), 0) + T.POSICAO,
       T.TELA, T.NOME, 'X', 'X', 'X', 'X'
FROM TBL_GRUPO G
CROSS JOIN (SELECT 1 AS POSICAO, 284 AS TELA,
                   CAST('Arquivo - (Produtos e Relacionados - Listagem de Unidades Base)' AS VARCHAR(100)) AS NOME
            FROM RDB$DATABASE
            UNION ALL
            SELECT 2, 285, 'Arquivo - (Produtos e Relacionados - Cadastro de Unidades Base)' FROM RDB$DATABASE) T
WHERE NOT EXISTS (SELECT 1 FROM TBL_PERMISSAO P WHERE P.CH_COD_GRUPO = G.CODIGO AND P.NUM_TELA = T.TELA);
COMMIT;

-- The level this file brings the database to
UPDATE OR INSERT INTO TBL_SCRIPTS (ARQUIVO, DESCRICAO, DATA_VERSAO, VERSAO, DATA_HORA, NR_SCRIPT)
VALUES ('VELK-129.SQL', 'Atualização do nível 128 para o 129',
        LPAD(CAST(EXTRACT(DAY FROM CURRENT_DATE) AS VARCHAR(2)), 2, '0') || '/' ||
        LPAD(CAST(EXTRACT(MONTH FROM CURRENT_DATE) AS VARCHAR(2)), 2, '0') || '/' ||
        CAST(EXTRACT(YEAR FROM CURRENT_DATE) AS VARCHAR(4)),
        '1.0', CURRENT_TIMESTAMP, 129)
MATCHING (ARQUIVO);
COMMIT;
