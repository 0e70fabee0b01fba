PROCEDURE Main
? 'no debe correr'
